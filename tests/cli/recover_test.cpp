// Recovery files found again: named for what they keep, one for each
// program however many end at once, told of at the next start, and listed
// by --recover=list, newest first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include "support/run_program.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;

// Runs the editors as child processes and compares the files in a recovery folder with what the
// programs print about them. Every test makes its own Place, whose temporary folder holds the work
// folders and the recovery folder, and KT_RECOVERY_DIR points the programs there. Two tests get
// their recovery files by ending editors after an edit; the other two write them by hand through
// fillRecoveryFolder, then check the notice at the start and the list.
struct Place {
  kttest::TempDir top;
  fs::path kept = top / "recovered";
  fs::path work(const std::string& name) const {
    fs::create_directories(top / name);
    return top / name;
  }
};

kttest::RunResult runIn(const Place& p, const fs::path& work, const std::string& program,
                        const std::vector<std::string>& args, const std::string& keys) {
  kttest::RunOptions o;
  o.args = args;
  o.cwd = work;
  o.env = {{"KT_KEYS", keys}, {"KT_SEED", "7"}, {"KT_RECOVERY_DIR", p.kept.string()}};
  return kttest::run(program, o);
}

// Matches a stamp such as -20260102-120000. It leaves no room for a further -2, so a lone file
// whose name carries such a number fails the match.
const std::string kStamp = "-[0-9]{8}-[0-9]{6}";

struct NameCase {
  const char* label;
  const char* program;
  std::vector<std::string> args;
  const char* folder;  // made in the working folder first, "" for none
  const char* keys;
  std::string pattern;
};

// GoogleTest finds this through the namespace of NameCase and prints the label instead of raw
// bytes, so the two must stay in one namespace.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.label; }

// Must stay above kNameCases, which stores its c_str(): these constants are initialised from top
// to bottom, and the pointers hold only while this string is unchanged.
const std::string kPaintEdit = "x F5 Right*5 Esc F4 Left Esc";

// Only the last extension is split off, so Photo.Final.png keeps its inner dot, and the folder art
// is not part of the kept name. CAT.PNG comes back with a small .png.
const NameCase kNameCases[] = {
    {"MelodyByItsName", "tunedit", {"SONG"}, "", "d Up Esc", "KTSONG" + kStamp + "\\.SND"},
    {"NewMelodyByItsRandomName", "tunedit", {}, "", "d Up Esc", "KT[0-9]+" + kStamp + "\\.SND"},
    {"NewPicture", "paint", {}, "", kPaintEdit.c_str(), "DIBUJO01" + kStamp + "\\.png"},
    {"PictureInAFolder",
     "paint",
     {"art/Photo.Final.png"},
     "art",
     kPaintEdit.c_str(),
     "Photo\\.Final" + kStamp + "\\.png"},
    {"PictureInCapitals", "paint", {"CAT.PNG"}, "", kPaintEdit.c_str(), "CAT" + kStamp + "\\.png"},
};

class RecoveryName : public testing::TestWithParam<NameCase> {};

TEST_P(RecoveryName, SaysWhatItKeeps) {
  const NameCase& c = GetParam();
  Place p;
  const fs::path work = p.work("work");
  if (*c.folder) fs::create_directory(work / c.folder);
  const auto r = runIn(p, work, c.program, c.args, c.keys);
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<fs::path> kept = kttest::shownFilesIn(p.kept);
  ASSERT_EQ(kept.size(), 1u) << r.err;
  EXPECT_TRUE(std::regex_match(kept[0].filename().string(), std::regex(c.pattern))) << kept[0];
  EXPECT_NE(r.err.find(" are kept in " + kept[0].string() + "\n"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Programs, RecoveryName, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Many editors of the same names ending in the same moment (a lost display,
// a logout): each keeps its own work in a file of its own.
TEST(RecoveryFiles, EditorsEndingAtOnceEachKeepTheirOwn) {
  constexpr int kPairs = 10;
  Place p;
  const fs::path go = p.top / "go";
  struct Run {
    std::string program, keys;
    fs::path work;
    kttest::RunResult result;
  };
  std::vector<Run> runs;
  for (int i = 1; i <= kPairs; ++i) {
    // The number is the run's own index, as allReady expects: the first pair gets ready0 and
    // ready1, the tenth ready18 and ready19.
    const std::string ready = " snap:" + (p.top / ("ready" + std::to_string(runs.size()))).string();
    // The count of steps differs with i, so that no two editors of a kind hold equal work; the
    // check on contents depends on it.
    runs.push_back({"tunedit",
                    "d Up*" + std::to_string(i) + ready + " await:" + go.string() + " Esc",
                    p.work("t" + std::to_string(i)),
                    {}});
    const std::string ready2 = " snap:" + (p.top / ("ready" + std::to_string(runs.size()))).string();
    runs.push_back({"paint",
                    "x F5 Right*" + std::to_string(3 * i) + " Esc" + ready2 + " await:" + go.string() + " F4 Left Esc",
                    p.work("p" + std::to_string(i)),
                    {}});
  }
  std::vector<std::thread> threads;
  // The threads hold references into runs, so the vector must not grow from here on. Each writes
  // only its own result, which is read after the joins.
  for (Run& run : runs)
    threads.emplace_back([&p, &run] {
      run.result = runIn(
          p, run.work, run.program,
          run.program == "paint" ? std::vector<std::string>{"PIC.png"} : std::vector<std::string>{"SONG"}, run.keys);
    });
  const auto allReady = [&] {
    for (size_t i = 0; i < runs.size(); ++i)
      if (!fs::exists(p.top / ("ready" + std::to_string(i)))) return false;
    return true;
  };
  // Waits at most 3000 times 10 ms, about 30 seconds. The go file is written even when some editor
  // is not ready, so that those waiting for it can end and be joined.
  for (int wait = 0; wait < 3000 && !allReady(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  kttest::writeFile(go, "");
  for (std::thread& t : threads) t.join();

  std::set<std::string> paths, contents;
  for (const Run& run : runs) {
    EXPECT_EQ(run.result.status, 0) << run.result.err;
    const size_t at = run.result.err.find(" are kept in ");
    ASSERT_NE(at, std::string::npos) << run.result.err;
    // 13 is the length of the phrase found. With it at 20 and the newline at 63, the path starts
    // at 33 and has 63 - 20 - 13 = 30 characters.
    const std::string path = run.result.err.substr(at + 13, run.result.err.find('\n', at) - at - 13);
    paths.insert(path);
    contents.insert(kttest::readFile(path));
  }
  EXPECT_EQ(paths.size(), runs.size());
  EXPECT_EQ(contents.size(), runs.size());  // every one its own work: none replaced another
  EXPECT_EQ(kttest::shownFilesIn(p.kept).size(), runs.size());
}

// A folder of recovery files of both editors, with what is not one of them.
void fillRecoveryFolder(const fs::path& kept) {
  fs::create_directories(kept);
  // Paint is to count four of these and tunedit one. The text file, the date with dashes and the
  // hidden .origin file belong to neither count, nor does the empty KTEMPTY file below.
  for (const char* name : {"A-20251231-235959.png", "PIC-20260101-120000.png", "DIBUJO01-20260102-120000.png",
                           "DIBUJO01-20260102-120000-2.png", "KTSONG-20260101-120000.SND", "notes.txt",
                           "PIC-2026-01-01.png", ".PIC-20260101-120000.png.origin"})
    kttest::writeFile(kept / name, "something kept");
  kttest::writeFile(kept / "KTEMPTY-20260103-120000.SND", "");  // made, and never written
}

TEST(RecoveryFiles, TheNextStartTellsOfThem) {
  Place p;
  const fs::path work = p.work("work");
  EXPECT_EQ(runIn(p, work, "paint", {}, "x F4 Left Esc").err, "");
  EXPECT_EQ(runIn(p, work, "tunedit", {"SONG"}, "Esc").err, "");
  fillRecoveryFolder(p.kept);
  const std::string folder = p.kept.string();
  EXPECT_EQ(
      runIn(p, work, "paint", {}, "x F4 Left Esc").err,
      "paint: 4 recovery files in " + folder + ": paint --recover opens the newest, paint --recover=list lists them\n");
  EXPECT_EQ(runIn(p, work, "tunedit", {"SONG"}, "Esc").err,
            "tunedit: 1 recovery file in " + folder +
                ": tunedit --recover opens the newest, tunedit --recover=list lists them\n");
}

struct ListCase {
  const char* program;
  std::vector<std::string> listed;  // newest first
};

TEST(RecoveryFiles, ListedNewestFirstWithoutAWindow) {
  Place p;
  fillRecoveryFolder(p.kept);
  // The order follows the stamps, not the alphabet: DIBUJO01 of 2 January precedes PIC of 1
  // January. Of two equal stamps, the one numbered -2 comes first.
  const ListCase cases[] = {
      {"paint",
       {"DIBUJO01-20260102-120000-2.png", "DIBUJO01-20260102-120000.png", "PIC-20260101-120000.png",
        "A-20251231-235959.png"}},
      {"tunedit", {"KTSONG-20260101-120000.SND"}},
  };
  for (const ListCase& c : cases) {
    kttest::RunOptions o;
    o.args = {"--recover=list"};
    o.cwd = p.work("work");
    o.headless = false;
    // With headless off and no display, opening a window would fail, so status 0 shows that the
    // list needs none.
    o.env = {{"DISPLAY", ""}, {"KT_RECOVERY_DIR", p.kept.string()}};
    const auto r = kttest::run(c.program, o);
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected;
    for (const std::string& name : c.listed) expected += (p.kept / name).string() + "\n";
    EXPECT_EQ(r.out, expected) << c.program;
    EXPECT_EQ(r.err, "");
    // Headless without the folder's setting there is no folder, and nothing to list.
    o.headless = true;
    o.env = {};
    EXPECT_EQ(kttest::run(c.program, o).out, "");
    o.args = {"--recover=all"};
    const auto refused = kttest::run(c.program, o);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("unknown option --recover=all"), std::string::npos) << refused.err;
  }
}

}  // namespace
}  // namespace clitest
