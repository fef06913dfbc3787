// A melody file of more than 600 records (tuneplay plays them all): the
// editor edits the first 600, says at the start how many the file has, and
// every save, and the recovery file, write the rest back as they were.
#include <gtest/gtest.h>

#include <random>

#include "editor_harness.h"

namespace tunedittest {
namespace {

namespace fs = std::filesystem;

struct LongFile {
  const char* name;
  bool everyNoteCounts;  // else random records, some of 0 ms or less among the first 600
  size_t trailing;       // bytes after the last whole record
};

void PrintTo(const LongFile& c, std::ostream* os) { *os << c.name; }

std::string longFile(const LongFile& c) {
  std::mt19937 random(1000);
  std::string bytes = record({440, 250, 418, 428});  // the one the edits below change
  for (int i = 1; i < 1000; ++i) {
    Note n{static_cast<int16_t>(random()), static_cast<int16_t>(random()), static_cast<int16_t>(random()),
           static_cast<int16_t>(random())};
    if (c.everyNoteCounts) n.duration = static_cast<int16_t>(1 + random() % 8560);
    bytes += record(n);
  }
  return bytes + std::string(c.trailing, '\x7f');
}

// What a save of the table as loaded writes: the counting notes of the
// first 600 records, then every byte after them.
std::string savedUnedited(const std::string& file) {
  std::string out;
  for (size_t at = 0; at < 4800; at += 8)
    if (parseRecords(file.substr(at, 8))[0].duration > 0) out += file.substr(at, 8);
  return out + file.substr(4800);
}

class LongMelody : public testing::TestWithParam<LongFile> {};

TEST_P(LongMelody, IsSavedWholePastItsSixHundredthNote) {
  const LongFile& c = GetParam();
  const std::string file = longFile(c);
  Editor e;
  kttest::writeFile(e.path("KTBIG.SND"), file);
  const auto r = e.run(e.snapToken("start.png") + " q Esc", {"BIG"});
  ASSERT_EQ(r.status, 0) << r.err;
  expectMessageLine(e.snap("start.png"), "1000 notas: se editan 600; las dem\xa0s se guardan tal cual");
  const std::string saved = e.file("KTBIG.SND");
  // (Compared as truths: the files are too long to be shown.)
  EXPECT_TRUE(saved == savedUnedited(file));
  if (c.everyNoteCounts) {
    EXPECT_TRUE(saved == file) << "no edit, no change";
  }

  // An edit changes its own record, and the rest stays.
  e.env["KT_RECOVERY_DIR"] = e.path("recovered").string();
  kttest::writeFile(e.path("KTBIG.SND"), file);
  ASSERT_EQ(e.run("Up q F1 Esc", {"BIG"}).status, 0);
  const std::string beyond = file.substr(4800);
  const std::string edited = e.file("KTBIG.SND");
  EXPECT_TRUE(edited.substr(0, 8) == record({460, 250, 417, 428}));
  EXPECT_TRUE(edited.substr(8) == saved.substr(8));
  EXPECT_TRUE(edited.ends_with(beyond));
  // The recovery file holds them too.
  const std::vector<fs::path> kept = kttest::shownFilesIn(e.path("recovered"));
  ASSERT_EQ(kept.size(), 1u);
  const std::string recovered = kttest::readFile(kept[0]);
  EXPECT_TRUE(recovered.substr(0, 8) == record({461, 250, 417, 428}));
  EXPECT_TRUE(recovered.substr(8) == saved.substr(8));
}

INSTANTIATE_TEST_SUITE_P(Files, LongMelody,
                         testing::Values(LongFile{"EveryNoteCounts", true, 0}, LongFile{"RandomRecords", false, 0},
                                         LongFile{"RandomRecordsAndAPartOfOne", false, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 600 records or fewer nothing is said, and bytes after the last whole
// record are no note, as before.
TEST(LongMelodyFile, SixHundredRecordsAreNoLongFile) {
  Editor e;
  std::string file;
  for (int i = 0; i < 600; ++i) file += record({440, 250, 418, 428});
  kttest::writeFile(e.path("KTFULL.SND"), file + "xyz");
  ASSERT_EQ(e.run(e.snapToken("start.png") + " q Esc", {"FULL"}).status, 0);
  expectMessageLine(e.snap("start.png"), "Inicio de programa");
  EXPECT_EQ(e.file("KTFULL.SND"), file);
}

}  // namespace
}  // namespace tunedittest
