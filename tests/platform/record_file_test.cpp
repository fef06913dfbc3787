// Record files: reading back, and the atomic replace that keeps the old
// file whole when anything fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>

#include "platform/platform.h"
#include "platform/process/settings.h"
#include "support/processes.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRecordSize = 8;  // the size these tests read and write

// The two records share no byte value, so a swapped, repeated or missing record shows up when the
// file is compared.
constexpr uint8_t kRec1[kRecordSize] = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr uint8_t kRec2[kRecordSize] = {9, 10, 11, 12, 13, 14, 15, 16};
// At 26 bytes this is longer than the 16 bytes of the two records, so writing over it in place
// would leave a tail. The line end and the byte above 0x7f would betray any text conversion.
const std::string kOld = "old file, byte for byte\r\n\xa2";

class RecordFiles : public ::testing::Test {
 protected:
  // The settings are shared by the whole process, so a fault left set would break later tests.
  // TearDown runs even when an ASSERT has ended the test early.
  void TearDown() override { kt::mutableSettings().faults = {}; }

  // The iteration order is unspecified. The callers expect exactly one name; a test that expects
  // several must sort them first.
  std::vector<std::string> entries() const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir.path())) v.push_back(e.path().filename().string());
    return v;
  }

  // Writes two records over the old file; returns the first failure.
  kt::IoError replace() {
    // The writer is local and no early return abandons it, so the failure tests also check that a
    // failed step leaves no temporary behind without a call to abandonRecordFile.
    kt::RecordWriter w;
    if (kt::IoError e = kt::createRecordFile(file.string(), w)) return e;
    for (const auto* rec : {&kRec1, &kRec2})
      if (kt::IoError e = kt::writeRecord(w, *rec)) return e;
    return kt::commitRecordFile(w);
  }

  // Must stay declared before file, whose initializer uses it.
  kttest::TempDir dir;
  fs::path file = dir / "KTSONG.SND";
};

TEST_F(RecordFiles, ReplaceWritesTheRecordsAndKeepsPermissions) {
  kttest::writeFile(file, kOld);
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_FALSE(replace());
  EXPECT_EQ(kttest::readFile(file), std::string(reinterpret_cast<const char*>(kRec1), 8) +
                                        std::string(reinterpret_cast<const char*>(kRec2), 8));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(entries(), std::vector<std::string>{"KTSONG.SND"});

  // A new file gets what the umask allows.
  const mode_t old = umask(027);
  // With the old file gone there is no mode to carry over. 0666 without the bits of 027 is 0640,
  // the same mode as in the first half.
  fs::remove(file);
  const kt::IoError e = replace();
  // Put back before the assertion, because a failing ASSERT returns at once and would leave the
  // changed mask to the rest of the process.
  umask(old);
  ASSERT_FALSE(e);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(RecordFiles, FailureLeavesTheOldFileAndNoTemporary) {
  const struct {
    const char* what;
    kt::Faults faults;
  } cases[] = {
      {"create", {.create = true}},
      {"record:1", {.record = 1}},
      {"record:2", {.record = 2}},
      {"commit", {.commit = true}},
  };
  for (const auto& c : cases) {
    kttest::writeFile(file, kOld);
    // Assigning the whole struct also clears the fault of the case before.
    kt::mutableSettings().faults = c.faults;
    const kt::IoError e = replace();
    // An injected fault comes back as code 5, whichever step it hits.
    EXPECT_EQ(e.code, 5) << c.what;
    EXPECT_NE(e.text.find("KTSONG.SND"), std::string::npos) << e.text;
    EXPECT_EQ(kttest::readFile(file), kOld) << c.what;
    EXPECT_EQ(entries(), std::vector<std::string>{"KTSONG.SND"}) << c.what;
  }
}

TEST_F(RecordFiles, RealWriteFailureLeavesTheOldFile) {
  kttest::writeFile(file, kOld);
  // A file size limit of one record makes the second write fail (EFBIG).
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // The default action of SIGXFSZ ends the process; with the signal ignored, the write returns
  // EFBIG instead.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again without privileges. The old file,
  // itself longer than 8 bytes, has to be written before this.
  small.rlim_cur = 8;
  setrlimit(RLIMIT_FSIZE, &small);
  const kt::IoError e = replace();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(e.code, EFBIG);
  EXPECT_EQ(kttest::readFile(file), kOld);
  EXPECT_EQ(entries(), std::vector<std::string>{"KTSONG.SND"});
}

TEST_F(RecordFiles, ReadingGivesRecordsAndTheShortTail) {
  // Eleven bytes: one whole record, then a tail of three. readRecord returns the number of bytes
  // it got, and endOfFile stays false until the tail has been taken too.
  kttest::writeFile(file, std::string(reinterpret_cast<const char*>(kRec1), 8) + "xyz");
  kt::RecordReader r;
  ASSERT_TRUE(kt::openRecordFile(file.string(), r));
  uint8_t rec[kRecordSize];
  EXPECT_FALSE(kt::endOfFile(r));
  EXPECT_EQ(kt::readRecord(r, rec), 8);
  EXPECT_EQ(rec[7], 8);
  EXPECT_FALSE(kt::endOfFile(r));
  EXPECT_EQ(kt::readRecord(r, rec), 3);
  EXPECT_EQ(rec[0], 'x');
  EXPECT_TRUE(kt::endOfFile(r));
  kt::closeRecordFile(r);
  EXPECT_FALSE(kt::openRecordFile((dir / "none").string(), r));
  EXPECT_FALSE(kt::openRecordFile(dir.path().string(), r));  // a directory is no record file
  EXPECT_TRUE(kt::fileExists(file.string()));
  EXPECT_FALSE(kt::fileExists((dir / "none").string()));
}

// Past what one read takes, the reader reads on: every record of a long
// file comes, in order, then its short tail.
TEST_F(RecordFiles, ALongFileIsReadOnInPieces) {
  // If the read-ahead is a multiple of 8, the file has 2 * kRecordReadAhead + 28 bytes with its
  // tail, so two pieces can't hold it.
  const int records = 2 * kt::kRecordReadAhead / kRecordSize + 3;
  std::string bytes;
  for (int i = 0; i < records; ++i) {
    // 251 is prime, so the pattern doesn't line up with records or power-of-two pieces, and a
    // piece skipped or read twice shows. Record 31 starts at 248, and its fourth byte wraps to 0.
    for (int b = 0; b < kRecordSize; ++b) bytes += static_cast<char>((i * kRecordSize + b) % 251);
  }
  kttest::writeFile(file, bytes + "tail");
  kt::RecordReader r;
  ASSERT_TRUE(kt::openRecordFile(file.string(), r));
  // Taken after opening, so the count below leaves out whatever opening reads.
  const long before = kttest::readCalls();
  uint8_t rec[kRecordSize];
  int whole = 0;
  // The last call returns 4, which ends the loop without counting a record and leaves the tail in
  // rec for the check below.
  while (!kt::endOfFile(r) && kt::readRecord(r, rec) == kRecordSize) {
    for (int b = 0; b < kRecordSize; ++b) {
      ASSERT_EQ(rec[b], (whole * kRecordSize + b) % 251) << "record " << whole;
    }
    ++whole;
  }
  // A negative count turns this check off; the records are still compared.
  if (before >= 0) {
    EXPECT_EQ(kttest::readCalls() - before, 3);
  }
  EXPECT_EQ(whole, records);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(rec), 4), "tail");
  EXPECT_TRUE(kt::endOfFile(r));
  kt::closeRecordFile(r);
}

// A file cut short after it was opened ends where it now ends.
TEST_F(RecordFiles, AFileCutShortEndsWhereItNowEnds) {
  kttest::writeFile(file, std::string(100 * kRecordSize, 'a'));
  kt::RecordReader r;
  ASSERT_TRUE(kt::openRecordFile(file.string(), r));
  // 800 bytes were there at opening and 16 remain, so a reader that relied on the size at opening
  // would go on past the second record.
  fs::resize_file(file, 2 * kRecordSize);
  uint8_t rec[kRecordSize];
  int whole = 0;
  while (!kt::endOfFile(r) && kt::readRecord(r, rec) == kRecordSize) ++whole;
  EXPECT_EQ(whole, 2);
  kt::closeRecordFile(r);
}

TEST(RecordFilesAtExit, UncommittedTemporaryIsRemoved) {
  kttest::TempDir dir;
  kttest::RunOptions o;
  // The probe carries these out in order and terminates before any commit, so the cleanup has to
  // happen on the way out of the process.
  o.args = {"create:KTX.SND", "write:0102030405060708", "exit:0"};
  o.env = {{"KT_KEYS", ""}};
  o.cwd = dir.path();
  auto r = kttest::run(kttest::programPath("tests/platform/platform_probe").string(), o);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
