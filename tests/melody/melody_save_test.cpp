// Saves that fail, random names under KT_SEED, and the demo melody, each
// checked in a process of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <set>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;
using kttest::RunOptions;

const std::string kProbe = "tests/melody/melody_probe";

// Builds 320 bytes, which is 40 records of 8 bytes. The five-note saves over this file would
// produce only 40 bytes, so a partly or wholly replaced file can't compare equal to it.
std::string earlierMelody() {
  std::string bytes;
  // The explicit length keeps all 8 bytes; without it the string would end at the first zero byte,
  // after three.
  for (int i = 0; i < 40; ++i) bytes += std::string("\xB8\x01\xFA\x00\xA2\x01\xAC\x01", 8);
  return bytes;
}

// Lists names without descending into subdirectories. Dot files are included, so a hidden leftover
// shows up too, and the set makes comparisons independent of directory order.
std::set<std::string> filesIn(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The child starts in dir, so the relative file name the probe builds lands there. An empty fault
// adds no KT_FAULT entry.
kttest::RunResult save(const fs::path& dir, const std::string& name, int count, const std::string& fault = "") {
  RunOptions o;
  o.args = {"save", name, std::to_string(count)};
  o.cwd = dir;
  if (!fault.empty()) o.env["KT_FAULT"] = fault;
  return kttest::run(kttest::programPath(kProbe), o);
}

TEST(MelodySave, WritesTheRecordsOfTheTable) {
  kttest::TempDir dir;
  const auto r = save(dir.path(), "NEW", 3);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  // The probe fills note 1 with {101, 1, 435, 440}, stored as 16-bit values with the low byte
  // first: 435 is 0x01B3, hence B3 01. The length 24 covers three records and keeps the embedded
  // zero bytes.
  EXPECT_EQ(kttest::readFile(dir / "KTNEW.SND"), std::string("\x65\x00\x01\x00\xB3\x01\xB8\x01"
                                                             "\x66\x00\x02\x00\xB3\x01\xB8\x01"
                                                             "\x67\x00\x03\x00\xB3\x01\xB8\x01",
                                                             24));
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"KTNEW.SND"}));
}

// Wherever the save fails, the melody saved before stays byte for byte, no
// temporary file is left behind, and the caller gets the error.
TEST(MelodySave, AFailedSaveLeavesTheEarlierFile) {
  for (const std::string fault : {"create", "record:1", "record:2", "record:5", "commit"}) {
    SCOPED_TRACE(fault);
    kttest::TempDir dir;
    kttest::writeFile(dir / "KTSONG.SND", earlierMelody());
    const auto r = save(dir.path(), "SONG", 5, fault);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    // regex_match must cover the whole output, so this demands one line with a nonzero code and
    // some text; an additional "saved" line would fail it.
    EXPECT_TRUE(std::regex_match(r.out, std::regex("error [1-9][0-9]* .+\n"))) << r.out;
    EXPECT_EQ(kttest::readFile(dir / "KTSONG.SND"), earlierMelody());
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"KTSONG.SND"}));
  }
}

TEST(MelodySave, ADirectoryThatIsNotThereIsReported) {
  kttest::TempDir dir;
  kttest::writeFile(dir / "KTfile", "not a directory");
  // The probe puts KT before the name, so these become KTmissing/SONG.SND, whose directory doesn't
  // exist, and KTfile/SONG.SND, whose parent is the plain file written above.
  for (const std::string name : {"missing/SONG", "file/SONG"}) {
    SCOPED_TRACE(name);
    const auto r = save(dir.path(), name, 2);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_TRUE(std::regex_match(r.out, std::regex("error [1-9][0-9]* .+\n"))) << r.out;
  }
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"KTfile"}));
  EXPECT_EQ(kttest::readFile(dir / "KTfile"), "not a directory");
}

TEST(MelodySave, AnUnwritableDirectoryLeavesTheEarlierFile) {
  if (geteuid() == 0)
    GTEST_SKIP() << "running as root, who writes into any directory; "
                    "the create fault above stands in for it";
  kttest::TempDir dir;
  kttest::writeFile(dir / "KTSONG.SND", earlierMelody());
  // Without write permission on the directory no entry can be created, renamed or removed in it,
  // although KTSONG.SND itself stays writable.
  chmod(dir.path().c_str(), 0555);
  const auto r = save(dir.path(), "SONG", 5);
  // Restored before the checks, so that the directory's entries can be removed again at cleanup.
  chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_TRUE(std::regex_match(r.out, std::regex("error [1-9][0-9]* .+\n"))) << r.out;
  EXPECT_EQ(kttest::readFile(dir / "KTSONG.SND"), earlierMelody());
  EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"KTSONG.SND"}));
}

TEST(MelodyNewName, FollowsTheSeed) {
  std::set<std::string> names;
  for (const std::string seed : {"0", "1", "2", "77", "4242", "123456789"}) {
    SCOPED_TRACE(seed);
    kttest::TempDir dir;
    RunOptions o;
    o.args = {"newname"};
    o.cwd = dir.path();
    o.env["KT_SEED"] = seed;
    // Two separate processes with the same options share no generator state, so equal output has
    // to come from the seed.
    const auto a = kttest::run(kttest::programPath(kProbe), o);
    const auto b = kttest::run(kttest::programPath(kProbe), o);
    ASSERT_EQ(a.status, 0) << a.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_match(a.out, m, std::regex("KT(0|[1-9][0-9]{0,3})\\.SND\n"))) << a.out;
    EXPECT_LE(std::stoi(m[1]), 9998);
    EXPECT_EQ(a.out, b.out);
    names.insert(a.out);
    EXPECT_TRUE(filesIn(dir.path()).empty());  // naming creates nothing
  }
  // Different seeds may share a name, so six distinct ones aren't required; two are enough to show
  // that the seed matters.
  EXPECT_GT(names.size(), 1u);
}

// The committed demo is what the tool writes, and a tune the editor plots
// where its own steps would put it.
TEST(DemoMelody, IsWhatTheToolWrites) {
  kttest::TempDir dir;
  RunOptions o;
  o.args = {dir.path().string()};
  const auto r = kttest::run(kttest::programPath("tools/make_demo_melody"), o);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string made = kttest::readFile(dir / "KTDEMO.SND");
  EXPECT_EQ(made, kttest::readFile(fs::path(KT_SOURCE_DIR) / "examples" / "KTDEMO.SND"));

  // Whole records are asserted first because the loop reads up to at + 7. The limit of 4800 bytes
  // is 600 records.
  ASSERT_EQ(made.size() % 8, 0u);
  ASSERT_LE(made.size(), 4800u);
  // Joins two bytes, low one first. The uint8_t casts stop a byte such as 0xB3 from being
  // sign-extended where char is signed, which would overwrite the high byte.
  auto field = [&](size_t at) {
    return static_cast<int16_t>(static_cast<uint8_t>(made[at]) | (static_cast<uint8_t>(made[at + 1]) << 8));
  };
  int tones = 0;
  for (size_t at = 0; at < made.size(); at += 8) {
    const int16_t f = field(at), d = field(at + 2);
    EXPECT_TRUE(f == 10 || (f >= 19 && f <= 8570)) << at;
    EXPECT_TRUE(d >= 1 && d <= 8560) << at;
    // Integer division: f = 10 gives 440, f = 440 gives 418, and the upper limits 8570 and 8560
    // both give 12, so the accepted values map to 12..440.
    EXPECT_EQ(field(at + 4), 440 - f / 20) << at;
    EXPECT_EQ(field(at + 6), 440 - d / 20) << at;
    if (f > 18) ++tones;
  }
  // The checks inside the loop pass trivially for an empty file; this one doesn't.
  EXPECT_GE(tones, 40);
}

}  // namespace
