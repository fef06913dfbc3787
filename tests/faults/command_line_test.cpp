// Bad command lines for each program: a name part of 10 000 characters,
// blanks, slashes, "..", a leading "-", bytes that are not UTF-8. The name
// part is used as typed, so a slash points into a directory and ".." out of
// it; nothing is written but the file the built name denotes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "editor_harness.h"
#include "editor_in_process.h"
#include "scratch_fs.h"
#include "support/png_writer.h"
#include "support/run_program.h"
#include "tunedit/naming.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

const std::string kRecord("\xB8\x01\xFA\x00\xA2\x01\xAC\x01", 8);  // 440 Hz, 250 ms
const std::string kPlayed = "sound 440\ndelay 250\nnosound\n";
const std::string kSavedNote("\x0A\x00\x14\x00\xB8\x01\xB7\x01", 8);  // 10 Hz, 20 ms: "d Up" on a new melody

// A working directory inside a directory of the test's own, so that a name
// that climbs out of the working directory still lands where it is seen.
struct Layout {
  kttest::TempDir top;
  fs::path work = top / "work";
  Layout() { fs::create_directory(work); }
};

struct NamePart {
  const char* label;
  std::string argument;
  std::string builtName;                 // relative to the working directory
  std::vector<std::string> directories;  // made first, relative to the working directory
  std::string lands;                     // where the file is, relative to top; "" when it can't be made
  std::string shown = "";                // the built name as messages show it, when not as it is
  std::string onScreen = "";             // on tunedit's screen, when not as it is: a byte that is no UTF-8 is Latin-1
};

std::vector<NamePart> nameParts() {
  const std::string huge(10000, 'a');
  return {
      {"TenThousandCharacters",
       huge,
       "KT" + huge.substr(0, 253),
       {},
       "work/KT" + huge.substr(0, 253),
       "KT" + std::string(22, 'a') + "\u2026" + std::string(15, 'a')},
      {"TheLongestWithExtension",
       std::string(249, 'b'),
       "KT" + std::string(249, 'b') + ".SND",
       {},
       "work/KT" + std::string(249, 'b') + ".SND",
       "KT" + std::string(22, 'b') + "\u2026" + std::string(11, 'b') + ".SND"},
      {"Blanks", "MY  SONG ", "KTMY  SONG .SND", {}, "work/KTMY  SONG .SND"},
      {"LeadingDash", "-h", "KT-h.SND", {}, "work/KT-h.SND"},
      {"DoubleDash", "--helpful", "KT--helpful.SND", {}, "work/KT--helpful.SND"},
      {"Empty", "", "KT.SND", {}, "work/KT.SND"},
      {"NotUtf8",
       "\xff\xfe\xc3(",
       "KT\xff\xfe\xc3(.SND",
       {},
       "work/KT\xff\xfe\xc3(.SND",
       "KT\\xff\\xfe\\xc3(.SND",
       "KT\x98tA(.SND"},
      {"IntoADirectory", "sub/SONG", "KTsub/SONG.SND", {"KTsub"}, "work/KTsub/SONG.SND"},
      {"IntoAMissingDirectory", "sub/SONG", "KTsub/SONG.SND", {}, ""},
      {"DotDotWithoutTheDirectory", "../UP", "KT../UP.SND", {}, ""},
      {"DotDotBackIn", "/../BACK", "KT/../BACK.SND", {"KT"}, "work/BACK.SND"},
      {"DotDotOut", "/../../OUT", "KT/../../OUT.SND", {"KT"}, "OUT.SND"},
  };
}

void PrintTo(const NamePart& c, std::ostream* os) { *os << c.label; }

class BadNamePart : public testing::TestWithParam<NamePart> {};

std::map<std::string, std::string> expectedTree(const NamePart& c, const std::string& fileBytes) {
  std::map<std::string, std::string> tree{{"work", "not a regular file"}};
  for (const std::string& d : c.directories) tree["work/" + d] = "not a regular file";
  if (!c.lands.empty()) tree[c.lands] = fingerprint(fileBytes);
  return tree;
}

TEST_P(BadNamePart, TuneplayPlaysOrReportsTheBuiltName) {
  const NamePart& c = GetParam();
  Layout l;
  for (const std::string& d : c.directories) fs::create_directory(l.work / d);
  kttest::RunOptions o;
  o.args = {c.argument};
  o.cwd = l.work;
  o.env["KT_SOUND_LOG"] = (l.top / "sound.log").string();
  auto r = kttest::run("tuneplay", o);
  EXPECT_EQ(r.status, 0) << r.err;
  // The name as typed, but never more than 40 characters, and no byte a terminal would obey.
  EXPECT_EQ(r.out, "El fichero " + (c.shown.empty() ? c.builtName : c.shown) + " no existe.");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(kttest::readFile(l.top / "sound.log"), "");
  if (c.lands.empty()) return;
  kttest::writeFile(l.top / c.lands, kRecord);
  r = kttest::run("tuneplay", o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(kttest::readFile(l.top / "sound.log"), kPlayed);
}

TEST_P(BadNamePart, TuneditSavesUnderTheBuiltNameOnly) {
  const NamePart& c = GetParam();
  Layout l;
  for (const std::string& d : c.directories) fs::create_directory(l.work / d);
  kttest::RunOptions o;
  o.args = {c.argument};
  o.cwd = l.work;
  const fs::path snaps = l.top / "snaps";
  o.env["KT_KEYS"] = "d Up q snap:" + (snaps / "saved.png").string() + " Esc";
  o.env["KT_PRINTER"] = (snaps / "printer.txt").string();
  fs::create_directory(snaps);
  auto r = kttest::run("tunedit", o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  const kttest::Screen saved = kttest::readPng(snaps / "saved.png");
  ASSERT_TRUE(saved.ok());
  const std::string shown = c.onScreen.empty() ? c.builtName : c.onScreen;
  tunedittest::expectFileField(saved, shown);
  if (c.lands.empty()) {
    tunedittest::expectMessageLine(saved, tunedit::cutText("No se pudo grabar " + shown));
    EXPECT_NE(r.err.find(c.builtName), std::string::npos) << r.err;
  } else {
    tunedittest::expectMessageLine(saved, tunedit::cutText("\x08 \x1b " + shown));
    EXPECT_EQ(r.err, "");
  }
  fs::remove_all(snaps);
  EXPECT_EQ(filesUnder(l.top.path()), expectedTree(c, kSavedNote));
  if (c.lands.empty()) return;

  // The saved melody loads again under the same argument.
  fs::create_directory(snaps);
  o.env["KT_KEYS"] = "snap:" + (snaps / "loaded.png").string() + " Esc";
  r = kttest::run("tunedit", o);
  EXPECT_EQ(r.status, 0) << r.err;
  const kttest::Screen loaded = kttest::readPng(snaps / "loaded.png");
  ASSERT_TRUE(loaded.ok());
  tunedittest::expectNoteFields(loaded, 1, 10, 20);
}

// paint takes its first argument as a picture's file name, as it stands. A
// name of no file starts a new picture under it, and leaving at once writes
// nothing; a name that can't be a file's, or whose folder is not there or
// can't be written, is refused with one line.
TEST_P(BadNamePart, PaintTakesItAsAPictureName) {
  const NamePart& c = GetParam();
  Layout l;
  for (const auto& d : c.directories) fs::create_directories(l.work / d);
  kttest::RunOptions o;
  o.args = {c.argument, c.argument};
  o.cwd = l.work;
  o.env["KT_KEYS"] = "F4 Left Esc";
  o.env["KT_SEED"] = "3";
  const auto r = kttest::run("paint", o);
  EXPECT_EQ(r.out, "");
  const size_t slash = c.argument.rfind('/');
  const std::string folder = slash == 0 ? "/" : c.argument.substr(0, slash);
  if (c.argument.size() > 255) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "paint: " + std::string(24, 'a') + "\u2026" + std::string(15, 'a') + ": File name too long\n");
  } else if (slash != std::string::npos && !fs::is_directory(l.work / folder)) {
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "paint: " + c.argument + ": the folder " + folder + " does not exist\n");
  } else if (slash != std::string::npos && ::access((l.work / folder).c_str(), W_OK) != 0) {
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(": the folder " + folder + " can't be written"), std::string::npos) << r.err;
  } else {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
  std::map<std::string, std::string> want{{"work", "not a regular file"}};
  for (const auto& d : c.directories)
    for (fs::path p = d; !p.empty(); p = p.parent_path()) want["work/" + p.string()] = "not a regular file";
  EXPECT_EQ(filesUnder(l.top.path()), want);
}

INSTANTIATE_TEST_SUITE_P(Arguments, BadNamePart, testing::ValuesIn(nameParts()),
                         [](const auto& info) { return std::string(info.param.label); });

// A folder paint can't write, even as root: a read-only file system. A
// picture named in it stops paint before its screen, and F7 keeps the
// picture it has.
TEST(PictureFolders, AFolderThatCantBeWrittenIsRefused) {
  Layout l;
  ScratchFs ro(l.work / "ro", "size=64k");
  if (!ro.ok()) GTEST_SKIP() << "no file system of our own to make read-only: " << ro.error();
  kttest::PngPicture pic;
  pic.samples = {0, 0, 0};
  kttest::writeFile(l.work / "ro" / "A.PNG", kttest::pngBytes(pic));
  ASSERT_TRUE(ro.remount("ro")) << ro.error();
  for (const char* name : {"ro/A.PNG", "ro/NEW.PNG", "ro/"}) {
    SCOPED_TRACE(name);
    kttest::RunOptions o;
    o.args = {name};
    o.cwd = l.work;
    o.env["KT_KEYS"] = "F4 Left Esc";
    const auto r = kttest::run("paint", o);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.rfind("paint: ro/", 0) == 0) << r.err;
    EXPECT_NE(r.err.find(": the folder ro can't be written (Read-only file system)\n"), std::string::npos) << r.err;
  }
  kttest::RunOptions o;
  o.cwd = l.work;
  o.args = {"B.PNG"};
  o.env["KT_KEYS"] = "F7 \"ro/A.PNG\" Enter F5 Right Esc F6 F4 Left Esc";
  const auto r = kttest::run("paint", o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "paint: ro/A.PNG: the folder ro can't be written (Read-only file system)\n");
  EXPECT_TRUE(fs::exists(l.work / "B.PNG")) << "F6 saves the picture it had";
}

// Special files where a melody or the printer is expected: a FIFO that
// nobody writes or reads must not make a program wait for ever.
TEST(SpecialFiles, AFifoMelodyIsAnEmptyMelody) {
  Layout l;
  ASSERT_EQ(mkfifo((l.work / "KTFIFO.SND").c_str(), 0644), 0);
  kttest::writeFile(l.work / "KTB.SND", kRecord);
  kttest::RunOptions o;
  o.args = {"FIFO", "B"};
  o.cwd = l.work;
  o.timeoutSeconds = 20;
  o.env["KT_SOUND_LOG"] = (l.top / "sound.log").string();
  auto r = kttest::run("tuneplay", o);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(kttest::readFile(l.top / "sound.log"), kPlayed);

  // The editor starts on it as on an empty melody, and its save puts a
  // melody file in the FIFO's place.
  o.args = {"FIFO"};
  o.env["KT_KEYS"] = "d Up q Esc";
  r = kttest::run("tunedit", o);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_regular_file(l.work / "KTFIFO.SND"));
  EXPECT_EQ(kttest::readFile(l.work / "KTFIFO.SND"), kSavedNote);
}

TEST(SpecialFiles, AFifoPrinterThatNobodyReadsIsNoPrinter) {
  Layout l;
  const fs::path fifo = l.top / "lpt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  kttest::RunOptions o;
  o.args = {"SONG"};
  o.cwd = l.work;
  o.timeoutSeconds = 20;
  o.env["KT_PRINTER"] = fifo.string();
  o.env["KT_KEYS"] = "d Up i snap:" + (l.top / "s.png").string() + " q Esc";
  const auto r = kttest::run("tunedit", o);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("No such device or address"), std::string::npos) << r.err;
  const kttest::Screen s = kttest::readPng(l.top / "s.png");
  ASSERT_TRUE(s.ok());
  tunedittest::expectMessageLine(s, "No se pudo imprimir");
  EXPECT_EQ(kttest::readFile(l.work / "KTSONG.SND"), kSavedNote);
}

}  // namespace
}  // namespace faulttest
