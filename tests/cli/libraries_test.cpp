// The libraries a run loads: SDL2 and the fifty behind it only for a
// window, so that --version and headless runs start as fast as a plain
// program; a WAV is written by the suite's own writer, with no library. A
// library that is there but can't be loaded is said, and ends the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/run_program.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;

const std::string kNote("\xB8\x01\x0A\x00\xB8\x01\xB8\x01", 8);  // 440 Hz for 10 ms

struct LoadCase {
  const char* what;
  const char* program;
  std::vector<std::string> args;
  bool headless;
  bool wav;
  bool loadsSdl;
  std::optional<bool> loadsSndfile;  // none: whatever SDL2 brings with it (its sound server's client may)
};

class Libraries : public testing::TestWithParam<LoadCase> {};

TEST_P(Libraries, ARunLoadsOnlyWhatItNeeds) {
  const LoadCase& c = GetParam();
  kttest::TempDir dir;
  kttest::writeFile(dir / "KTA.SND", kNote);
  kttest::RunOptions o;
  o.args = c.args;
  o.cwd = dir.path();
  o.headless = c.headless;
  o.env["LD_DEBUG"] = "libs";  // the dynamic loader names each library it looks for
  o.env["DISPLAY"] = "";       // a window run ends at once: no display
  o.env["KT_KEYS"] = "";
  if (!c.headless) o.env.erase("KT_KEYS");
  if (c.wav) o.env["KT_SOUND_WAV"] = (dir / "a.wav").string();
  const kttest::RunResult r = kttest::run(kttest::programPath(c.program).string(), o);
  ASSERT_NE(r.err.find("libstdc++.so.6"), std::string::npos) << "no loader's account:\n" << r.err;
  EXPECT_EQ(r.err.find("libSDL2-2.0.so.0") != std::string::npos, c.loadsSdl) << r.err;
  if (c.loadsSndfile) {
    EXPECT_EQ(r.err.find("libsndfile.so.1") != std::string::npos, *c.loadsSndfile) << r.err;
  }
  if (c.wav) {
    EXPECT_EQ(fs::file_size(dir / "a.wav"), 44u + 480u * 2u);
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, Libraries,
                         testing::Values(LoadCase{"PaintVersion", "paint", {"--version"}, false, false, false, false},
                                         LoadCase{"TuneplayHeadless", "tuneplay", {"A"}, true, false, false, false},
                                         LoadCase{"PaintHeadless", "paint", {}, true, false, false, false},
                                         LoadCase{"TuneplayToAWav", "tuneplay", {"A"}, true, true, false, false},
                                         LoadCase{"PaintInAWindow", "paint", {}, false, false, true, std::nullopt}),
                         [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.what); });

// A library found where the loader looks first but not loadable (here: not
// a library at all) is named in a message, and the run ends.
TEST(LibrariesUnloadable, AreSaidAndEndTheRun) {
  kttest::TempDir dir;
  kttest::writeFile(dir / "KTA.SND", kNote);
  kttest::writeFile(dir / "libSDL2-2.0.so.0", "no library");
  kttest::RunOptions o;
  o.cwd = dir.path();
  o.env["LD_LIBRARY_PATH"] = dir.path().string();

  o.headless = false;
  o.env["DISPLAY"] = "";
  const kttest::RunResult r = kttest::run(kttest::programPath("paint").string(), o);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("paint: can't load SDL2 for the window: "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("libSDL2-2.0.so.0"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace clitest
