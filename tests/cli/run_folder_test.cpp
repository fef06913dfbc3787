// The folder `make run` starts the programs in: copies of the examples on
// the first run, and what the user made of them on every later one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;

kttest::RunResult prepare(const fs::path& folder, const fs::path& examples) {
  kttest::RunOptions o;
  o.args = {fs::path(KT_SOURCE_DIR) / "tools/prepare-run-folder.sh", folder.string(), examples.string()};
  o.headless = false;
  return kttest::run("/bin/bash", o);
}

TEST(RunFolder, IsFilledOnceAndThenLeftAlone) {
  kttest::TempDir top;
  const fs::path examples = top / "examples";
  fs::create_directories(examples / "sub");
  kttest::writeFile(examples / "KTDEMO.SND", std::string("\xB8\x01\xFA\x00\xA2\x01\xAC\x01", 8));
  kttest::writeFile(examples / "sub/KTB.SND", "12345678");
  const fs::path folder = top / "build/run";

  auto r = prepare(folder, examples);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(folder.string()), std::string::npos) << r.err;
  EXPECT_EQ(kttest::readFile(folder / "KTDEMO.SND"), kttest::readFile(examples / "KTDEMO.SND"));
  EXPECT_EQ(kttest::readFile(folder / "sub/KTB.SND"), "12345678");

  // The user's save and removal stand; the examples are untouched.
  kttest::writeFile(folder / "KTDEMO.SND", "edited!!");
  fs::remove(folder / "sub/KTB.SND");
  r = prepare(folder, examples);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(kttest::readFile(folder / "KTDEMO.SND"), "edited!!");
  EXPECT_FALSE(fs::exists(folder / "sub/KTB.SND"));
  EXPECT_EQ(kttest::readFile(examples / "sub/KTB.SND"), "12345678");
}

}  // namespace
}  // namespace clitest
