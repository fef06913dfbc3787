// Saves that fail, for real (a read-only or full file system) and injected
// at create, at a record and at commit: the editor goes on with its message,
// the melody stays in memory and saves once the fault is mended, and the
// earlier file stays byte for byte until then.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "editor_in_process.h"
#include "platform/process/settings.h"
#include "scratch_fs.h"
#include "support/run_program.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

std::string earlierMelody() {
  std::string bytes;
  for (int i = 0; i < 40; ++i) bytes += std::string("\xB8\x01\xFA\x00\xA2\x01\xAC\x01", 8);  // 440 Hz, 250 ms
  return bytes;
}

// Every one of the 600 notes edited so that it counts: notes 1..40 are the
// loaded ones made 20 ms longer, the rest default notes given 20 ms.
void editAllNotes(InProcessEditor& e) {
  e.key(kDurationMode);
  for (int n = 1; n <= 600; ++n) {
    e.key(kUp);
    if (n < 600) e.key(kRight);
  }
}

struct SaveFault {
  const char* name;
  const char* mountOptions;  // "" for the injected faults: no mount needed
  bool earlierFile;
  std::function<void(ScratchFs*)> breakIt;
  std::function<void(ScratchFs*)> mendIt;
  const char* stderrMentions;
};

void injected(kt::Faults f) { kt::mutableSettings().faults = f; }
void cleared(ScratchFs*) { kt::mutableSettings().faults = {}; }

const SaveFault kSaveFaults[] = {
    {"ReadOnlyDirectory", "size=64k", true, [](ScratchFs* fs) { ASSERT_TRUE(fs->remount("ro")) << fs->error(); },
     [](ScratchFs* fs) { ASSERT_TRUE(fs->remount("rw")) << fs->error(); }, "Read-only file system"},
    {"ReadOnlyDirectoryNoEarlierFile", "size=64k", false,
     [](ScratchFs* fs) { ASSERT_TRUE(fs->remount("ro")) << fs->error(); },
     [](ScratchFs* fs) { ASSERT_TRUE(fs->remount("rw")) << fs->error(); }, "Read-only file system"},
    // The root directory and the earlier file take the only two inodes.
    {"NoInodeForTheNewFile", "size=64k,nr_inodes=2", true, [](ScratchFs*) {},
     [](ScratchFs* fs) { ASSERT_TRUE(fs->remount("nr_inodes=16")) << fs->error(); }, "No space left on device"},
    {"DiskFullAtTheFirstRecord", "size=64k", true, [](ScratchFs* fs) { ASSERT_GT(fs->fill("filler"), 0); },
     [](ScratchFs* fs) { fs::remove(fs->path() / "filler"); }, "No space left on device"},
    // Two pages, one of them the earlier file's: 512 records fit, the 513th
    // does not.
    {"DiskFullPartWay", "size=8k", true, [](ScratchFs*) {},
     [](ScratchFs* fs) { ASSERT_TRUE(fs->remount("size=64k")) << fs->error(); }, "No space left on device"},
    {"TheNameIsADirectory", "", false, [](ScratchFs*) { fs::create_directory("KTSONG.SND"); },
     [](ScratchFs*) { fs::remove("KTSONG.SND"); }, "Is a directory"},
    {"InjectedCreate", "", true, [](ScratchFs*) { injected({.create = true}); }, cleared, "injected fault"},
    {"InjectedCreateNoEarlierFile", "", false, [](ScratchFs*) { injected({.create = true}); }, cleared,
     "injected fault"},
    {"InjectedFirstRecord", "", true, [](ScratchFs*) { injected({.record = 1}); }, cleared, "injected fault"},
    {"InjectedMiddleRecord", "", true, [](ScratchFs*) { injected({.record = 300}); }, cleared, "injected fault"},
    {"InjectedLastRecord", "", true, [](ScratchFs*) { injected({.record = 600}); }, cleared, "injected fault"},
    {"InjectedCommit", "", true, [](ScratchFs*) { injected({.commit = true}); }, cleared, "injected fault"},
    {"InjectedCommitNoEarlierFile", "", false, [](ScratchFs*) { injected({.commit = true}); }, cleared,
     "injected fault"},
};

void PrintTo(const SaveFault& c, std::ostream* os) { *os << c.name; }

class EditorSaveFault : public testing::TestWithParam<SaveFault> {};

TEST_P(EditorSaveFault, EditorGoesOnAndTheEarlierFileStays) {
  const SaveFault& c = GetParam();
  kttest::TempDir top;
  std::unique_ptr<ScratchFs> scratch;
  fs::path dir = top.path();
  if (*c.mountOptions) {
    dir = top / "fs";
    scratch = std::make_unique<ScratchFs>(dir, c.mountOptions);
    if (!scratch->ok()) GTEST_SKIP() << "no file system of our own to break: " << scratch->error();
  }
  if (c.earlierFile) kttest::writeFile(dir / "KTSONG.SND", earlierMelody());

  InProcessEditor e(dir, "SONG", {{"KT_PRINTER", (top / "printer.txt").string()}});
  editAllNotes(e);
  tunedit::EditorState& s = e.state();
  const tunedit::EditorState edited = s;
  ASSERT_EQ(s.melody.notes[1].duration, c.earlierFile ? 270 : 20);

  c.breakIt(scratch.get());
  const auto before = filesUnder(dir);
  testing::internal::CaptureStderr();
  e.key(kSave);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("KTSONG.SND"), std::string::npos) << said;
  EXPECT_NE(said.find(c.stderrMentions), std::string::npos) << said;
  EXPECT_EQ(s.shownMessage, "No se pudo grabar KTSONG.SND");
  // The earlier file byte for byte, and nothing else left behind.
  EXPECT_EQ(filesUnder(dir), before);

  // The editor goes on, with the melody as it was.
  e.key(kRight);
  EXPECT_EQ(s.currentNote, 600);
  EXPECT_EQ(s.shownMessage, "--->\xb3");
  EXPECT_EQ(s.melody.fileName, edited.melody.fileName);
  for (int n = 1; n <= 600; ++n) {
    ASSERT_EQ(s.melody.notes[n].duration, edited.melody.notes[n].duration) << n;
    ASSERT_EQ(s.melody.notes[n].durationRow, edited.melody.notes[n].durationRow) << n;
  }

  c.mendIt(scratch.get());
  e.key(kSave);
  EXPECT_EQ(s.shownMessage, "\x08 \x1b KTSONG.SND");
  const std::string saved = kttest::readFile(dir / "KTSONG.SND");
  EXPECT_EQ(saved, e.expectedFile());
  ASSERT_EQ(saved.size(), 4800u);
  const std::string lengthened("\xB8\x01\x0E\x01\xA2\x01\xAB\x01", 8);  // 440 Hz, 270 ms, rows 418, 427
  const std::string given("\x0A\x00\x14\x00\xB8\x01\xB7\x01", 8);       // 10 Hz, 20 ms, rows 440, 439
  EXPECT_EQ(saved.substr(0, 8), c.earlierFile ? lengthened : given);
  EXPECT_EQ(saved.substr(4792), given);
  auto after = filesUnder(dir);
  after.erase("filler");
  EXPECT_EQ(after, (std::map<std::string, std::string>{{"KTSONG.SND", fingerprint(saved)}}));
}

INSTANTIATE_TEST_SUITE_P(Faults, EditorSaveFault, testing::ValuesIn(kSaveFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that fails at any one of the 600 records, one save after the
// other in the same run.
TEST(EditorSaveFaultAnyRecord, EveryRecordPositionKeepsTheEarlierFile) {
  kttest::TempDir dir;
  kttest::writeFile(dir / "KTSONG.SND", earlierMelody());
  const auto before = filesUnder(dir.path());
  InProcessEditor e(dir.path(), "SONG", {{"KT_PRINTER", (dir / "printer.txt").string()}});
  editAllNotes(e);
  tunedit::EditorState& s = e.state();
  testing::internal::CaptureStderr();
  for (int record = 1; record <= 600; ++record) {
    kt::mutableSettings().faults.record = record;
    e.key(kSave);
    ASSERT_EQ(s.shownMessage, "No se pudo grabar KTSONG.SND") << record;
    e.key(kRight);  // a different message, so the next failure is drawn anew
    ASSERT_EQ(filesUnder(dir.path()), before) << record;
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 600);
  EXPECT_NE(said.find("can't write record 600"), std::string::npos);
  kt::mutableSettings().faults = {};
  e.key(kSave);
  EXPECT_EQ(s.shownMessage, "\x08 \x1b KTSONG.SND");
  EXPECT_EQ(kttest::readFile(dir / "KTSONG.SND"), e.expectedFile());
}

}  // namespace
}  // namespace faulttest
