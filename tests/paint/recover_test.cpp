// paint --recover: the newest recovery picture on the screen, its first save
// to the picture's own name when that is free or still the picture it came
// from, else to the next free DIBUJOnn.PNG; the recovery file goes once
// saved, and stays when only opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "paint_harness.h"

namespace painttest {
namespace {

namespace fs = std::filesystem;

struct RecoverCase {
  const char* name;
  void (*between)(const fs::path& work, const fs::path& kept);
  const char* keys;     // in the recovering run
  const char* savedAs;  // where the recovered picture is saved, "" when it is not
  size_t keptAfter;     // recovery files in the folder after the run
};

void PrintTo(const RecoverCase& c, std::ostream* os) { *os << c.name; }

void removeNotes(const fs::path&, const fs::path& kept) {
  for (const fs::path& p : kttest::filesIn(kept))
    if (p.filename().string()[0] == '.') fs::remove(p);
}

const RecoverCase kCases[] = {
    {"ThePictureAsItWas", [](const fs::path&, const fs::path&) {}, "F6 F4 Left Esc", "DIBUJO01.PNG", 0},
    {"ThePictureGone", [](const fs::path& work, const fs::path&) { fs::remove(work / "DIBUJO01.PNG"); },
     "F6 F4 Left Esc", "DIBUJO01.PNG", 0},
    {"ThePictureWrittenSince",
     [](const fs::path& work, const fs::path&) { kttest::writeFile(work / "DIBUJO01.PNG", "another program's"); },
     "F6 F4 Left Esc", "DIBUJO02.PNG", 0},
    {"NoNote", removeNotes, "F6 F4 Left Esc", "DIBUJO02.PNG", 0},
    {"OnlyOpened", [](const fs::path&, const fs::path&) {}, "F4 Left Esc", "", 1},
    {"ChangedAndLeft", [](const fs::path&, const fs::path&) {}, "F5 Up*5 Esc F4 Left Esc", "", 2},
};

class PaintRecover : public testing::TestWithParam<RecoverCase> {};

TEST_P(PaintRecover, OpensTheNewestPicture) {
  const RecoverCase& c = GetParam();
  kttest::TempDir dir;
  PaintRun how;
  how.dir = dir / "work";
  fs::create_directory(how.dir);
  const fs::path kept = dir / "kept";
  how.env["KT_RECOVERY_DIR"] = kept.string();
  how.args = {"DIBUJO01.PNG"};
  ASSERT_EQ(runPaint("x F5 Right*20 Esc F6 F4 Left Esc", how).run.status, 0);
  ASSERT_EQ(runPaint("F5 Down*20 Esc F4 Left Esc", how).run.status, 0);
  const std::vector<fs::path> made = kttest::shownFilesIn(kept);
  ASSERT_EQ(made.size(), 1u);
  const std::string recovered = kttest::readFile(made[0]);
  const kttest::Screen picture = kttest::readPng(made[0]);
  ASSERT_TRUE(picture.ok());
  c.between(how.dir, kept);
  const std::string before = kttest::readFile(how.dir / "DIBUJO01.PNG");

  how.args = {"--recover"};
  const Shot r = runPaint(std::string("SNAP ") + c.keys, how);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_TRUE(r.screen.ok()) << r.snapError;
  const kttest::Screen shown = areaOf(r.screen);
  EXPECT_EQ(shown.pixels, picture.pixels) << "the recovered picture on the screen";
  if (*c.savedAs) {
    // The same pixels: the same bytes as the recovery file.
    EXPECT_EQ(kttest::readFile(how.dir / c.savedAs), recovered);
    if (std::string(c.savedAs) != "DIBUJO01.PNG") {
      EXPECT_EQ(kttest::readFile(how.dir / "DIBUJO01.PNG"), before);
    }
  } else {
    EXPECT_EQ(kttest::readFile(how.dir / "DIBUJO01.PNG"), before);
  }
  EXPECT_FALSE(fs::exists(how.dir / "DIBUJO03.PNG"));
  EXPECT_EQ(kttest::shownFilesIn(kept).size(), c.keptAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaintRecover, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PaintRecoverFile, NothingToRecoverIsOneLineBeforeTheScreen) {
  kttest::TempDir dir;
  PaintRun how;
  how.dir = dir.path();
  how.env["KT_RECOVERY_DIR"] = (dir / "kept").string();
  how.args = {"--recover"};
  const Shot r = runPaint("SNAP F4 Left Esc", how);
  EXPECT_EQ(r.run.status, 2);
  EXPECT_EQ(r.run.err, "paint: nothing to recover: no recovery files of paint in " + (dir / "kept").string() + "\n");
  EXPECT_FALSE(r.screen.ok());
}

}  // namespace
}  // namespace painttest
