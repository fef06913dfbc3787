// The record files at their limits: the longest name a file system takes, a
// directory flush that fails after the file is in place, a disk that fills
// up part way, and a name taken by a directory while the records are written.
#include <gtest/gtest.h>

#include <cerrno>

#include "editor_in_process.h"
#include "melody/melody_file.h"
#include "platform/platform.h"
#include "platform/process/settings.h"
#include "scratch_fs.h"
#include "support/run_program.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "old melody, byte for byte\r\n\xa2";

// Runs the test body in dir as the current directory.
class InDirectory {
 public:
  explicit InDirectory(const fs::path& dir) : former_(fs::current_path()) { fs::current_path(dir); }
  ~InDirectory() { fs::current_path(former_); }

 private:
  fs::path former_;
};

melody::Melody& tableOf(int counting) {
  static melody::Melody m;
  melody::resetTable(m);
  for (int n = 1; n <= counting; ++n) m.notes[n] = {static_cast<int16_t>(100 + n), static_cast<int16_t>(n), 435, 440};
  return m;
}

TEST(RecordLimits, TheLongestNamesSaveAndLoad) {
  kttest::TempDir dir;
  InDirectory in(dir.path());
  // 249 characters make a name of 255 with the prefix and the extension; a
  // longer name part is cut to 255 and loses the extension.
  for (const std::string& part : {std::string(249, 'N'), std::string(10000, 'L')}) {
    melody::Melody& m = tableOf(7);
    m.fileName = melody::melodyFileName(part);
    ASSERT_EQ(m.fileName.size(), 255u);
    const kt::IoError e = melody::saveMelody(m);
    ASSERT_FALSE(e) << e.text;
    EXPECT_EQ(fs::file_size(dir / m.fileName), 7u * 8);

    melody::Melody& back = tableOf(0);
    melody::loadMelody(back, part);
    EXPECT_EQ(back.fileName.size(), 255u);
    EXPECT_EQ(back.notes[7].frequency, 107);
    EXPECT_EQ(back.notes[8].duration, 0);
  }
  EXPECT_EQ(filesUnder(dir.path()).size(), 2u);
  EXPECT_TRUE(fs::exists(dir / ("KT" + std::string(249, 'N') + ".SND")));
  EXPECT_TRUE(fs::exists(dir / ("KT" + std::string(253, 'L'))));
}

kt::IoError replace(const std::string& name, int records, int* failedAt = nullptr) {
  kt::RecordWriter w;
  if (kt::IoError e = kt::createRecordFile(name, w)) return e;
  const uint8_t rec[melody::kRecordSize] = {1, 2, 3, 4, 5, 6, 7, 8};
  for (int n = 1; n <= records; ++n) {
    if (kt::IoError e = kt::writeRecord(w, rec)) {
      if (failedAt) *failedAt = n;
      return e;
    }
  }
  return kt::commitRecordFile(w);
}

TEST(RecordLimits, ADirectoryFlushThatFailsAfterTheRenameIsNoFailedSave) {
  kttest::TempDir dir;
  const fs::path file = dir / "KTSONG.SND";
  kttest::writeFile(file, kOld);
  kt::mutableSettings().faults.directoryFlush = true;
  testing::internal::CaptureStderr();
  const kt::IoError e = replace(file.string(), 3);
  const std::string said = testing::internal::GetCapturedStderr();
  kt::mutableSettings().faults = {};
  EXPECT_FALSE(e) << e.text;
  EXPECT_EQ(fs::file_size(file), 24u);
  EXPECT_NE(said.find("flushing its directory failed"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_EQ(filesUnder(dir.path()).size(), 1u);
}

TEST(RecordLimits, ADiskThatFillsUpPartWayLeavesTheOldFile) {
  kttest::TempDir top;
  ScratchFs scratch(top / "fs", "size=8k");
  if (!scratch.ok()) GTEST_SKIP() << "no small file system of our own: " << scratch.error();
  const fs::path file = scratch.path() / "KTSONG.SND";
  kttest::writeFile(file, kOld);  // one of the two pages
  int failedAt = 0;
  const kt::IoError e = replace(file.string(), 600, &failedAt);
  EXPECT_EQ(e.code, ENOSPC) << e.text;
  EXPECT_GT(failedAt, 1);  // records went into the free page first
  EXPECT_LE(failedAt, 600);
  EXPECT_EQ(kttest::readFile(file), kOld);
  EXPECT_EQ(filesUnder(scratch.path()), (std::map<std::string, std::string>{{"KTSONG.SND", fingerprint(kOld)}}));
}

TEST(RecordLimits, ANameTakenByADirectoryMeanwhileFailsAtCommit) {
  kttest::TempDir dir;
  const fs::path file = dir / "KTSONG.SND";
  kt::RecordWriter w;
  ASSERT_FALSE(kt::createRecordFile(file.string(), w));
  const uint8_t rec[melody::kRecordSize] = {};
  ASSERT_FALSE(kt::writeRecord(w, rec));
  fs::create_directory(file);
  const kt::IoError e = kt::commitRecordFile(w);
  EXPECT_TRUE(e.code == EISDIR || e.code == EEXIST || e.code == ENOTEMPTY) << e.code << " " << e.text;
  EXPECT_TRUE(fs::is_directory(file));
  EXPECT_EQ(filesUnder(dir.path()), (std::map<std::string, std::string>{{"KTSONG.SND", "not a regular file"}}));
}

}  // namespace
}  // namespace faulttest
