// The screen's pictures (Print Screen's, a key script's snaps) are written
// as picture saves are, beside their place and renamed in: a write that
// fails part way, or a program killed in the middle of one, leaves an
// earlier picture of that name whole. Injected faults are for the programs'
// own files and never reach these.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <vector>

#include "platform/pictures/png_writer.h"
#include "platform/process/settings.h"
#include "scratch_fs.h"
#include "support/png_reader.h"
#include "support/run_program.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

const std::string kEarlier = "an earlier picture, byte for byte";

// A screen of scattered colours: its PNG is far larger than any limit below.
std::vector<uint8_t> scatteredScreen() {
  std::vector<uint8_t> pixels(640 * 480);
  std::mt19937 random(7);
  for (uint8_t& p : pixels) p = static_cast<uint8_t>(random() % 16);
  return pixels;
}

// What became of the write: the status it ended with (0 when the call
// returned true, 1 when false, 128 + a signal that ended it) and its reason.
struct Outcome {
  int status = -1;
  std::string error;
};

Outcome writeHere(const fs::path& file, const std::vector<uint8_t>& pixels) {
  std::string error;
  const bool written = kt::writeScreenPng(file.string(), pixels.data(), error);
  return {written ? 0 : 1, error};
}

// The write in a child process that may write no more than limit bytes to
// any file: the system kills it (SIGXFSZ) in the middle of the picture.
Outcome writeKilled(const fs::path& file, const std::vector<uint8_t>& pixels, rlim_t limit) {
  const pid_t child = fork();
  if (child == 0) {
    const rlimit small{limit, limit};
    setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    _exit(kt::writeScreenPng(file.string(), pixels.data(), error) ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status), ""};
}

struct Case {
  const char* name;
  const char* mount;  // options of a file system of the test's own; "" for the temporary directory
  bool fillDisk;      // the free space is taken before the write
  rlim_t fileLimit;   // > 0: the write is killed when a file would pass this size
  bool injectFaults;  // KT_FAULT's create, record and commit faults are in force
  int status;         // as Outcome::status
  const char* error;  // a piece of the reason, when the write fails
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class ScreenPicture : public testing::TestWithParam<Case> {
 protected:
  void TearDown() override { kt::mutableSettings().faults = {}; }
};

TEST_P(ScreenPicture, LeavesAnEarlierPictureWholeUntilTheNewOneIsInPlace) {
  const Case& c = GetParam();
  kttest::TempDir top;
  std::unique_ptr<ScratchFs> scratch;
  fs::path dir = top.path();
  if (*c.mount) {
    scratch = std::make_unique<ScratchFs>(top / "fs", c.mount);
    if (!scratch->ok()) GTEST_SKIP() << "no small file system of our own: " << scratch->error();
    dir = scratch->path();
  }
  const fs::path file = dir / "paint-20270104-120000.png";
  kttest::writeFile(file, kEarlier);
  if (c.fillDisk) {
    ASSERT_GT(scratch->fill("filler"), 0);
  }
  if (c.injectFaults) kt::mutableSettings().faults = {.create = true, .record = 1, .commit = true};

  const std::vector<uint8_t> pixels = scatteredScreen();
  const Outcome o = c.fileLimit > 0 ? writeKilled(file, pixels, c.fileLimit) : writeHere(file, pixels);

  EXPECT_EQ(o.status, c.status) << o.error;
  EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
  if (o.status == 0) {
    const kttest::Screen written = kttest::readPng(file);
    ASSERT_TRUE(written.ok()) << "the new picture is not a whole PNG";
    EXPECT_EQ(written.pixels, pixels);
  } else {
    EXPECT_EQ(kttest::readFile(file), kEarlier);
  }
  // A write that failed cleans up after itself (one that was killed can't).
  if (o.status == 1) {
    for (const fs::path& f : kttest::filesIn(dir)) EXPECT_TRUE(f == file || f.filename() == "filler") << f;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Writes, ScreenPicture, testing::Values(
    Case{"ThatFillUpTheDisk", "size=64k", true, 0, false, 1, "No space left on device"},
    Case{"KilledPartWay", "", false, 4096, false, 128 + SIGXFSZ, ""},
    Case{"UnderInjectedFaults", "", false, 0, true, 0, ""}),
    [](const auto& i) { return std::string(i.param.name); });
// clang-format on

}  // namespace
}  // namespace faulttest
