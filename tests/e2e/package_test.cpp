// The .deb package made with CPack from this build, unpacked into a scratch
// root: named after the version and the architecture, depending on Debian's
// runtime libraries, clean for lintian, and its programs and launcher run
// from where it put them.
#include <filesystem>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/png_writer.h"
#include "window_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The length is given because the bytes include zeros: without it the string would end after 0A.
// The last two words are 440 and 439, that is 440 less a twentieth of 10 (0 in whole numbers) and
// of 20.
const std::string kSavedNote("\x0A\x00\x14\x00\xB8\x01\xB7\x01", 8);  // 10 Hz, 20 ms: "d Up" on a new melody

// The long time limit is for making the package and for lintian, which both go through this
// helper.
kttest::RunResult tool(const std::string& path, const std::vector<std::string>& args) {
  kttest::RunOptions o;
  o.args = args;
  o.headless = false;
  o.timeoutSeconds = 300;
  return kttest::run(path, o);
}

// A command's output ends in a line break, which would otherwise end up inside the package's file
// name.
std::string trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// Sorted, because a folder is listed in no fixed order and the tests compare whole lists and pick
// names by index.
std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The package is made and unpacked once for the suite, and the tests share the result. made_ tells
// the cases apart: null means there is no dpkg and every test is skipped; otherwise SetUp checks
// that the package was made, is there under the expected name and was unpacked, in that order.
class Packaged : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    scratch_ = new kttest::TempDir;
    const std::string dpkg = findOnPath("dpkg");
    // Leaves made_ null, which SetUp takes as the sign to skip.
    if (dpkg.empty()) return;
    const kttest::RunResult arch = tool(dpkg, {"--print-architecture"});
    // The name is worked out beforehand and not searched for, so a package named in another way
    // fails in SetUp.
    deb_ = *scratch_ / ("ktsuite_" + std::string(KT_VERSION) + "_" + trimmed(arch.out) + ".deb");
    made_ = new kttest::RunResult(tool(
        KT_CPACK_COMMAND,
        {"-G", "DEB", "--config", std::string(KT_BUILD_DIR) + "/CPackConfig.cmake", "-B", scratch_->path().string()}));
    // -x only unpacks the files: no install scripts run, no root rights are needed and the
    // system's list of packages stays as it is.
    if (made_->status == 0 && fs::is_regular_file(deb_)) unpacked_ = tool(dpkg, {"-x", deb_.string(), root().string()});
  }
  static void TearDownTestSuite() {
    delete made_;
    delete scratch_;
  }
  void SetUp() override {
    if (!made_) GTEST_SKIP() << "dpkg is not installed";
    // The order matters: unpacked_ holds a real result only when the two checks before it have
    // passed.
    ASSERT_EQ(made_->status, 0) << made_->out << made_->err;
    ASSERT_TRUE(fs::is_regular_file(deb_)) << deb_ << " was not made:\n" << made_->out;
    ASSERT_EQ(unpacked_.status, 0) << unpacked_.err;
  }
  static fs::path root() { return *scratch_ / "root"; }
  // The package's files sit under usr, as they would on an installed system.
  static fs::path at(const std::string& relative) { return root() / "usr" / relative; }

  // The launcher from the package, with a home and data folder of the test's own.
  static kttest::RunResult launch(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                                  const fs::path& cwd) {
    kttest::RunOptions o;
    o.args = args;
    o.env = env;
    o.cwd = cwd;
    return kttest::run(at("bin/ktsuite-launch").string(), o);
  }

  static kttest::TempDir* scratch_;
  static fs::path deb_;
  static kttest::RunResult* made_;
  static kttest::RunResult unpacked_;
};
kttest::TempDir* Packaged::scratch_ = nullptr;
fs::path Packaged::deb_;
kttest::RunResult* Packaged::made_ = nullptr;
kttest::RunResult Packaged::unpacked_;

TEST_F(Packaged, DependsOnDebiansRuntimeLibraries) {
  // Asked for several fields, dpkg-deb prints one per line as Name: value, which is the form
  // looked for below.
  const kttest::RunResult r = tool(findOnPath("dpkg-deb"), {"-f", deb_.string(), "Package", "Version", "Depends"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Package: ktsuite\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Version: " + std::string(KT_VERSION) + "\n"), std::string::npos) << r.out;
  // Only part of the text has to match, so a version after the name or a suffix to it, as in
  // libpng16-16t64, is accepted.
  for (const char* library : {"libsdl2-2.0-0", "libpng16-16", "libc6", "libstdc++6"})
    EXPECT_NE(r.out.find(library), std::string::npos) << library << " missing from\n" << r.out;
  for (const char* path : {"bin/paint", "bin/tunedit", "bin/tuneplay", "bin/ktsuite-convert", "bin/ktsuite-launch",
                           "share/man/man1/paint.1.gz", "share/doc/ktsuite/copyright", "share/doc/ktsuite/changelog.gz",
                           "share/mime/packages/ktsuite.xml", "share/icons/hicolor/48x48/apps/ktsuite-tunedit.png"})
    EXPECT_TRUE(fs::is_regular_file(at(path))) << path;
}

TEST_F(Packaged, LintianReportsNoErrors) {
  const std::string lintian = findOnPath("lintian");
  if (lintian.empty()) GTEST_SKIP() << "lintian is not installed";
  const kttest::RunResult r = tool(lintian, {deb_.string()});
  EXPECT_FALSE(r.timedOut);
  std::string errors;
  // Goes through the output line by line. A last line with no line break is still read: end is
  // then npos, the line runs to the end and at moves to the size, which ends the loop.
  for (size_t at = 0; at < r.out.size();) {
    const size_t end = r.out.find('\n', at);
    const std::string line = r.out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // Only lines marked E: are collected, so a failure lists the errors without the warnings
    // around them.
    if (line.rfind("E: ", 0) == 0) errors += line + "\n";
    at = end == std::string::npos ? r.out.size() : end + 1;
  }
  EXPECT_EQ(errors, "");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
}

// The packaged player plays the packaged demo as the built one does.
TEST_F(Packaged, TuneplayPlaysThePackagedDemo) {
  std::vector<std::string> logs;
  for (const fs::path& exe : {kttest::programPath("tuneplay"), at("bin/tuneplay")}) {
    kttest::TempDir logDir;
    kttest::RunOptions o;
    o.args = {"DEMO"};
    // Both programs play the packaged demo, so the program is all that differs between the two
    // logs.
    o.cwd = at("share/ktsuite");
    o.env["KT_SOUND_LOG"] = (logDir / "sound.log").string();
    const kttest::RunResult r = kttest::run(exe.string(), o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    logs.push_back(kttest::readFile(logDir / "sound.log"));
  }
  // Two players that logged nothing would be equal too.
  EXPECT_NE(logs[0], "");
  EXPECT_EQ(logs[0], logs[1]);
}

// From a desktop entry: the melody folder, made on the first start with the
// demo in it, is where the editor saves; later starts leave it as the user
// left it. Without XDG_DATA_HOME it is under the home folder.
TEST_F(Packaged, LauncherStartsInTheMelodyFolder) {
  kttest::TempDir user;
  const fs::path melodies = user / "data/ktsuite/melodies";
  const std::map<std::string, std::string> env{
      {"XDG_DATA_HOME", (user / "data").string()}, {"HOME", (user / "home").string()}, {"KT_SEED", "5"}};
  auto withKeys = [&](const std::string& keys) {
    auto e = env;
    e["KT_KEYS"] = keys;
    return e;
  };

  kttest::RunResult r = launch({"tunedit"}, withKeys("d Up q Esc"), user.path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names = namesIn(melodies);
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "KTDEMO.SND");
  EXPECT_EQ(kttest::readFile(melodies / "KTDEMO.SND"), kttest::readFile(at("share/ktsuite/KTDEMO.SND")));
  EXPECT_EQ(kttest::readFile(melodies / names[0]), kSavedNote) << names[0];
  EXPECT_EQ(namesIn(user.path()), (std::vector<std::string>{"data"}));

  fs::remove(melodies / "KTDEMO.SND");
  r = launch({"tunedit"}, withKeys("Esc"), user.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(namesIn(melodies), (std::vector<std::string>{names[0]}));

  auto noData = withKeys("Esc");
  noData["XDG_DATA_HOME"] = "";
  r = launch({"tuneplay"}, noData, user.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(kttest::readFile(user / "home/.local/share/ktsuite/melodies/KTDEMO.SND"),
            kttest::readFile(at("share/ktsuite/KTDEMO.SND")));
}

// paint from a desktop entry: its pictures go to the user's pictures folder
// (made if missing), and the status line after a save says where; a file
// manager's "Open with" gives it a picture, opened in its folder.
TEST_F(Packaged, LauncherStartsPaintInThePicturesFolder) {
  struct Case {
    const char* label;
    const char* picturesDir;  // in user-dirs.dirs; nullptr: not set
    const char* folder;       // where the picture goes, under the home folder
  };
  for (const Case& c : {Case{"NotSet", nullptr, "Pictures"}, Case{"SetByTheUser", "Bilder", "Bilder"}}) {
    SCOPED_TRACE(c.label);
    kttest::TempDir user;
    const fs::path home = user / "home";
    fs::create_directories(home / ".config");
    if (c.picturesDir)
      kttest::writeFile(home / ".config/user-dirs.dirs",
                        std::string("XDG_PICTURES_DIR=\"$HOME/") + c.picturesDir + "\"\n");
    const auto keys = [&](const char* snap) {
      return "x F5 Right Esc F6 snap:" + (user / snap).string() + " F4 Left Esc";
    };
    const kttest::RunResult r = launch(
        {"paint"}, {{"HOME", home.string()}, {"XDG_CONFIG_HOME", ""}, {"KT_KEYS", keys("launched.png")}}, user.path());
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path pictures = home / c.folder;
    EXPECT_EQ(namesIn(pictures), (std::vector<std::string>{"DIBUJO01.PNG"}));
    EXPECT_FALSE(fs::exists(home / ".local")) << "no melody folder for paint";
    // The status line says where, as paint started on that folder's name says it.
    fs::remove(pictures / "DIBUJO01.PNG");
    kttest::RunOptions o;
    o.args = {pictures.string() + "/"};
    o.env = {{"KT_KEYS", keys("direct.png")}};
    ASSERT_EQ(kttest::run(at("bin/paint").string(), o).status, 0);
    const kttest::Screen launched = kttest::readPng(user / "launched.png"),
                         direct = kttest::readPng(user / "direct.png");
    ASSERT_TRUE(launched.ok() && direct.ok());
    for (int y = 461; y < 480; ++y)
      for (int x = 0; x < 640; ++x) ASSERT_EQ(launched.at(x, y), direct.at(x, y)) << x << "," << y;
  }
  // A picture given: opened in its folder, which gets what it saves.
  kttest::TempDir user;
  fs::create_directories(user / "photos");
  fs::create_directories(user / "elsewhere");
  kttest::writeFile(user / "photos/photo.png", kttest::pngBytes(kttest::greyPicture(40, 30, 200)));
  const kttest::RunResult r =
      launch({"paint", (user / "photos/photo.png").string()},
             {{"HOME", user.path().string()}, {"KT_KEYS", "F6 F4 Left Esc"}}, user / "elsewhere");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(namesIn(user / "photos"), (std::vector<std::string>{"DIBUJO01.PNG", "photo.png"}));
  EXPECT_TRUE(fs::is_empty(user / "elsewhere"));
}

// From a file manager: tunedit on KTNAME.SND, started in the file's folder.
TEST_F(Packaged, LauncherOpensAMelodyFileInItsFolder) {
  kttest::TempDir user;
  // Spaces in both the folder's and the file's name, so a path that the launcher splits into words
  // fails here.
  const fs::path songs = user / "my songs";
  fs::create_directories(songs);
  fs::create_directories(user / "elsewhere");
  const std::string demo = kttest::readFile(at("share/ktsuite/KTDEMO.SND"));
  kttest::writeFile(songs / "KTMY SONG.SND", demo);
  // Started from a third folder with a full path, so a save that goes to the starting folder or to
  // the melody folder would show below.
  const kttest::RunResult r = launch({"tunedit", (songs / "KTMY SONG.SND").string()},
                                     {{"KT_KEYS", "d Up q Esc"}, {"HOME", user.path()}}, user / "elsewhere");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string saved = kttest::readFile(songs / "KTMY SONG.SND");
  ASSERT_EQ(saved.size(), demo.size());
  const auto field = [](const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8;
  };
  // Up on the duration adds 20 to what the demo has. field gives an int, so the sum on the right
  // doesn't wrap at 16 bits.
  EXPECT_EQ(field(saved, 2), field(demo, 2) + 20) << "note 1's duration";
  // From byte 8 on, the other notes are unchanged. The first record's last two words are not
  // compared.
  EXPECT_EQ(saved.substr(8), demo.substr(8));
  EXPECT_EQ(namesIn(songs), (std::vector<std::string>{"KTMY SONG.SND"}));
  EXPECT_TRUE(fs::is_empty(user / "elsewhere"));
  // Opening a file must not make the melody folder under the home folder.
  EXPECT_FALSE(fs::exists(user / ".local"));
}

TEST_F(Packaged, LauncherRefusesWhatItCannotStart) {
  kttest::TempDir user;
  kttest::writeFile(user / "song.wav", "RIFF");
  // No program at all, one that isn't the suite's, a file of another kind, and a name with .snd in
  // small letters, which doesn't fit KT*.SND.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"sh"}, {"tunedit", (user / "song.wav").string()}, {"tunedit", (user / "KTSONG.snd").string()}}) {
    // Esc is there so that an editor started by mistake gets a key to leave with.
    const kttest::RunResult r = launch(args, {{"HOME", user.path()}, {"KT_KEYS", "Esc"}}, user.path());
    EXPECT_EQ(r.status, 2) << (args.empty() ? "no argument" : args.back());
    EXPECT_NE(r.err.find("ktsuite-launch"), std::string::npos) << r.err;
  }
  // A refusal leaves nothing behind, not even the melody folder of a first start.
  EXPECT_EQ(namesIn(user.path()), (std::vector<std::string>{"song.wav"}));
}

}  // namespace
}  // namespace e2e
