// The suite installed with cmake --install into a temporary prefix: the
// programs, their man pages, the desktop entries with their icons, the
// melody file type and the demo melody land where a desktop looks for them,
// and the installed programs run.
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Runs cmake --install once from the build tree into a temporary prefix and lets the tests inspect
// and run what landed there. SetUpTestSuite() makes the prefix and keeps the result of the
// install, and SetUp() checks that result before each test, so a failed install stops every test
// body with the installer's own output. Tests reach files through at(), and manPage() unpacks a
// page by way of tool(). The prefix is shared by the whole suite, so a test must leave it
// unchanged and write its own files to another temporary directory.
class Installed : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Made before the install because its path goes into the command line. Both objects are on the
    // heap, since they can only be built once the suite starts and must last until its last test.
    prefix_ = new kttest::TempDir;
    kttest::RunOptions o;
    o.args = {"--install", KT_BUILD_DIR, "--prefix", prefix_->path().string()};
    o.headless = false;
    o.timeoutSeconds = 120;
    install_ = new kttest::RunResult(kttest::run(KT_CMAKE_COMMAND, o));
  }
  static void TearDownTestSuite() {
    delete install_;
    delete prefix_;
  }
  // A fatal failure in SetUp() keeps the test body from running, so no test reports missing files
  // when the install itself failed.
  void SetUp() override { ASSERT_EQ(install_->status, 0) << install_->out << install_->err; }
  // The argument must not start with a slash: joining an absolute path would discard the prefix
  // and point at the system's own files.
  static fs::path at(const std::string& relative) { return prefix_->path() / relative; }
  // A tool's run on the installation's files.
  static kttest::RunResult tool(const std::string& path, const std::vector<std::string>& args) {
    kttest::RunOptions o;
    o.args = args;
    o.headless = false;
    return kttest::run(path, o);
  }
  // An installed man page, uncompressed.
  static std::string manPage(const std::string& program) {
    // With -c gzip writes the text to its output and leaves the .gz in place. Without it the
    // installed page would be replaced, and the next test to ask for it would not find it.
    const kttest::RunResult r = tool("/bin/gzip", {"-dc", at("share/man/man1/" + program + ".1.gz").string()});
    EXPECT_EQ(r.status, 0) << program << ": " << r.err;
    return r.out;
  }

  static kttest::TempDir* prefix_;
  static kttest::RunResult* install_;
};
kttest::TempDir* Installed::prefix_ = nullptr;
kttest::RunResult* Installed::install_ = nullptr;

TEST_F(Installed, PutsEveryFileInItsPlace) {
  for (const char* program : {"paint", "tunedit", "tuneplay", "ktsuite-convert", "ktsuite-launch"}) {
    const fs::path exe = at(std::string("bin/") + program);
    EXPECT_TRUE(fs::is_regular_file(exe)) << exe;
    // Tests the execute bit for others, so a program that only its owner can run fails.
    EXPECT_NE(fs::status(exe).permissions() & fs::perms::others_exec, fs::perms::none) << exe << " is not executable";
    // rfind() with position 0 matches only at the very start, so a title line further down does
    // not count.
    EXPECT_EQ(manPage(program).rfind(".TH ", 0), 0u) << program << "'s man page has no title line";
  }
  struct Entry {
    std::string program, exec;
  };
  for (const auto& [program, exec] :
       {Entry{"paint", "ktsuite-launch paint %f"}, Entry{"tunedit", "ktsuite-launch tunedit %f"}}) {
    const fs::path entry = at("share/applications/ktsuite-" + program + ".desktop");
    ASSERT_TRUE(fs::is_regular_file(entry)) << entry;
    const std::string text = kttest::readFile(entry);
    // The newlines on both sides make this a match of the whole line, so a longer command or a key
    // that merely ends in Exec does not pass.
    EXPECT_NE(text.find("\nExec=" + exec + "\n"), std::string::npos) << entry;
    EXPECT_NE(text.find("\nIcon=ktsuite-" + program + "\n"), std::string::npos) << entry;
    // The picture's real size is compared with its folder's name: the file under 48x48 must be 48
    // pixels each way, not a larger one copied there.
    for (int size : {48, 128, 256}) {
      const std::string dir = std::to_string(size) + "x" + std::to_string(size);
      const kttest::Screen icon =
          kttest::readPng(at("share/icons/hicolor/" + dir + "/apps/ktsuite-" + program + ".png"));
      EXPECT_EQ(icon.width, size) << program << " " << dir;
      EXPECT_EQ(icon.height, size) << program << " " << dir;
    }
  }
  // The whole line is matched again, so the entry claims this one type and no other.
  EXPECT_NE(
      kttest::readFile(at("share/applications/ktsuite-tunedit.desktop")).find("\nMimeType=audio/x-ktsuite-melody;\n"),
      std::string::npos);
  EXPECT_NE(kttest::readFile(at("share/applications/ktsuite-paint.desktop")).find("\nMimeType=image/png;\n"),
            std::string::npos);
  EXPECT_EQ(kttest::readFile(at("share/ktsuite/KTDEMO.SND")),
            kttest::readFile(fs::path(KT_SOURCE_DIR) / "examples/KTDEMO.SND"));
  EXPECT_NE(kttest::readFile(at("share/doc/ktsuite/copyright")).find("License: GPL-2+"), std::string::npos);
}

// groff reports warnings on its error output and can still exit with 0, so that output must be
// empty as well. -ww turns every warning on, and -z drops the formatted page, which is not needed
// here.
TEST_F(Installed, ManPagesFormatWithoutWarnings) {
  const std::string groff = findOnPath("groff");
  // Without groff the test passes and leaves a note in the output.
  if (groff.empty()) {
    std::cout << "[   NOTE   ] groff is not installed; the man pages are not formatted\n";
    return;
  }
  for (const char* program : {"paint", "tunedit", "tuneplay", "ktsuite-convert", "ktsuite-launch"}) {
    kttest::RunOptions o;
    o.args = {"-man", "-Tutf8", "-ww", "-z"};
    o.input = manPage(program);
    o.headless = false;
    const kttest::RunResult r = kttest::run(groff, o);
    EXPECT_EQ(r.status, 0) << program;
    EXPECT_EQ(r.err, "") << program;
  }
}

// Each page says what the programs answer with: the exit statuses, both
// places melodies are found, and the screen's Spanish words.
TEST_F(Installed, ManPagesNameStatusesPlacesAndScreenWords) {
  struct Page {
    std::string program;
    // These are sought in the page's roff source, not in formatted text, so option dashes are
    // written \-\- and an accented o is \('o. The newline in ".B 2\n" keeps a longer number such
    // as 20 from matching.
    std::vector<std::string> says;
  };
  const std::vector<std::string> places{"ktsuite/melodies/", "share/ktsuite/KTDEMO.SND", "XDG_DATA_HOME"};
  for (const Page& p :
       {Page{"paint", {".B 2\n", ".B 3\n", "Salir al SO", "Trama", "Grosor", "Primer punto..."}},
        Page{"tunedit", {".B 2\n", ".B 3\n", "KT8217.SND", "Fichero", "Duraci\\('on", "No se pudo grabar"}},
        Page{"tuneplay", {"except 2", "no existe."}},
        Page{"ktsuite-convert", {".B 2\n", "KTNAME", "\\-\\-track", "RPN 0", "ringtone"}}}) {
    const std::string page = manPage(p.program);
    // Copied because the page is const, and then extended with the places that all four pages must
    // name.
    std::vector<std::string> says = p.says;
    says.insert(says.end(), places.begin(), places.end());
    for (const std::string& text : says) EXPECT_NE(page.find(text), std::string::npos) << p.program << ": " << text;
  }
  EXPECT_EQ(manPage("tunedit").find(".RI KT n .SND"), std::string::npos) << "new names are like KT8217.SND";
}

// The melody file type, compiled into a scratch MIME database: files named
// KT*.SND, in that case, are ktsuite melodies.
TEST_F(Installed, MelodyFileTypeCompiles) {
  const std::string update = findOnPath("update-mime-database");
  if (update.empty()) GTEST_SKIP() << "update-mime-database is not installed (shared-mime-info)";
  kttest::TempDir scratch;
  // update-mime-database reads the packages folder inside the directory it is given and writes its
  // results beside that folder, so the layout is built in scratch and the prefix stays as
  // installed.
  fs::create_directories(scratch / "mime/packages");
  fs::copy_file(at("share/mime/packages/ktsuite.xml"), scratch / "mime/packages/ktsuite.xml");
  // The XML check is an extra: without xmllint the test goes on to compile the type.
  if (const std::string xmllint = findOnPath("xmllint"); !xmllint.empty()) {
    const kttest::RunResult lint = tool(xmllint, {"--noout", (scratch / "mime/packages/ktsuite.xml").string()});
    EXPECT_EQ(lint.status, 0) << lint.err;
    EXPECT_EQ(lint.out + lint.err, "");
  }
  kttest::RunOptions o;
  o.args = {(scratch / "mime").string()};
  o.env["XDG_DATA_HOME"] = scratch.path().string();  // a database outside the search path is noted
  o.headless = false;
  const kttest::RunResult r = kttest::run(update, o);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out + r.err, "");
  const std::string globs = kttest::readFile(scratch / "mime/globs2");
  // The fields are weight, type, pattern and flags. 60 is above the default weight of 50, so this
  // pattern wins over an ordinary one that matches the same name, and cs makes it case-sensitive:
  // KTDEMO.SND matches, ktdemo.snd does not.
  EXPECT_NE(globs.find("60:audio/x-ktsuite-melody:KT*.SND:cs\n"), std::string::npos) << globs;
  EXPECT_NE(kttest::readFile(scratch / "mime/types").find("audio/x-ktsuite-melody\n"), std::string::npos);
}

TEST_F(Installed, DesktopEntriesValidate) {
  const std::string validate = findOnPath("desktop-file-validate");
  if (validate.empty()) {
    std::cout
        << "[   NOTE   ] desktop-file-validate is not installed (desktop-file-utils); the entries are not checked\n";
    return;
  }
  for (const char* program : {"paint", "tunedit"}) {
    kttest::RunOptions o;
    o.args = {at(std::string("share/applications/ktsuite-") + program + ".desktop").string()};
    o.headless = false;
    const kttest::RunResult r = kttest::run(validate, o);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // The validator can print warnings and still exit with 0, so any output counts as a failure.
    EXPECT_EQ(r.out + r.err, "") << program;
  }
}

// The installed player plays the installed demo: one tone, wait and
// silence for each record of the melody file.
TEST_F(Installed, TuneplayPlaysTheInstalledDemo) {
  const std::string melody = kttest::readFile(at("share/ktsuite/KTDEMO.SND"));
  ASSERT_FALSE(melody.empty());
  // Whole records of 8 bytes are needed for the loop below, which steps by 8 and reads the first
  // four bytes of each.
  ASSERT_EQ(melody.size() % 8, 0u);
  std::string want;
  // Reads a 16-bit number, low byte first: B8 01 is 184 + 256 = 440. Each char goes through
  // uint8_t first, since where char is signed a byte such as B8 would turn negative and fill the
  // high byte with ones.
  const auto field = [&](size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(melody[at]) | static_cast<uint8_t>(melody[at + 1]) << 8);
  };
  // A record that begins B8 01 FA 00 becomes "sound 440", "delay 250" and "nosound", each on its
  // own line. The log is compared as a whole, so an extra, missing or reordered call fails.
  for (size_t i = 0; i < melody.size(); i += 8)
    want += "sound " + std::to_string(field(i)) + "\ndelay " + std::to_string(field(i + 2)) + "\nnosound\n";

  kttest::TempDir logDir;
  kttest::RunOptions o;
  // DEMO is the short name of KTDEMO.SND, just as E2E in the next test is that of KTE2E.SND.
  o.args = {"DEMO"};
  o.cwd = at("share/ktsuite");
  o.env["KT_SOUND_LOG"] = (logDir / "sound.log").string();
  const kttest::RunResult r = kttest::run(at("bin/tuneplay").string(), o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(kttest::readFile(logDir / "sound.log"), want);
}

// The installed editors start, draw, save and leave as the built ones do.
TEST_F(Installed, EditorsRunFromThePrefix) {
  kttest::TempDir work;
  struct Run {
    std::string program, keys, leave;
  };
  for (const auto& [program, keys, leave] :
       {Run{"paint", "x F1 Up Esc F5 Right*9", "Esc F4 Left Esc"}, Run{"tunedit", "Right d Up q", "Esc"}}) {
    std::vector<kttest::Screen> snaps;
    std::vector<std::string> saved;
    // The built program runs first and the installed one second, so index 0 is the reference and
    // index 1 the copy under test.
    for (const fs::path& exe : {kttest::programPath(program), at("bin/" + program)}) {
      // The number of pictures so far names the folder, paint0 and then paint1, so neither run
      // sees the other's files. It must be read before this run's picture is added.
      const fs::path dir = work / (program + std::to_string(snaps.size()));
      fs::create_directory(dir);
      kttest::RunOptions o;
      if (program == "tunedit") o.args = {"E2E"};
      o.cwd = dir;
      // Both runs get the same seed and the same keys, so that a difference in the results comes
      // from the programs.
      o.env["KT_SEED"] = "7";
      // The picture is asked for between the editing keys and the leaving keys, while the edited
      // screen is still up.
      o.env["KT_KEYS"] = keys + " snap:" + (dir / "end.png").string() + " " + leave;
      const kttest::RunResult r = kttest::run(exe.string(), o);
      EXPECT_EQ(r.status, 0) << exe << ": " << r.err;
      snaps.push_back(kttest::readPng(dir / "end.png"));
      saved.push_back(kttest::readFile(dir / "KTE2E.SND"));
    }
    // Checked before the comparison, as two pictures that both failed to load could compare equal.
    ASSERT_TRUE(snaps[0].ok() && snaps[1].ok()) << program;
    EXPECT_EQ(snaps[0].pixels, snaps[1].pixels) << program;
    EXPECT_EQ(saved[0], saved[1]) << program;
    if (program == "tunedit") {
      // Equal files could both be empty, so the size is checked too: one note is one record of 8
      // bytes.
      EXPECT_EQ(saved[1].size(), 8u) << "the installed tunedit saved no note";
    }
  }
}

}  // namespace
}  // namespace e2e
