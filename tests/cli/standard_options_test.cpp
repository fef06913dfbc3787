// --help and --version as the first argument: text on standard output,
// status 0, no window and no file, whatever else the command line holds.
// Any other spelling stays a melody name.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/run_program.h"

namespace clitest {
namespace {

namespace fs = std::filesystem;

// Runs a program with no display in an empty folder: were it to start, it
// would fail to open its window (status 1) or, for tuneplay, report a file.
kttest::RunResult runBare(const std::string& program, const std::vector<std::string>& args, const fs::path& dir) {
  kttest::RunOptions o;
  o.args = args;
  o.cwd = dir;
  o.headless = false;
  o.env["DISPLAY"] = "";
  o.env["KT_KEYS"] = "Esc";  // refused in window mode: a start would end with status 2
  return kttest::run(program, o);
}

bool emptyFolder(const fs::path& dir) { return fs::is_empty(dir); }

class StandardOptions : public testing::TestWithParam<const char*> {};

TEST_P(StandardOptions, VersionIsOneLine) {
  const std::string program = GetParam();
  kttest::TempDir dir;
  const auto r = runBare(program, {"--version", "SONG"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, program + " (ktsuite) " + KT_VERSION + "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(emptyFolder(dir.path()));
}

TEST_P(StandardOptions, HelpIsUsageKeysAndTheManual) {
  const std::string program = GetParam();
  kttest::TempDir dir;
  const auto r = runBare(program, {"--help"}, dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("Usage: " + program, 0), 0u) << r.out;
  EXPECT_NE(r.out.find("man " + program + "\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.back(), '\n');
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(emptyFolder(dir.path()));
}

// Help on a full disk fails, and says so through its status.
TEST_P(StandardOptions, HelpThatCannotBeWrittenFails) {
  const std::string program = GetParam();
  const std::string command = kttest::programPath(program).string() + " --help >/dev/full 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

INSTANTIATE_TEST_SUITE_P(Programs, StandardOptions, testing::Values("paint", "tunedit", "tuneplay", "ktsuite-convert"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');  // a test name has no dash
                           return name;
                         });

// Only the exact first argument is an option; tuneplay shows what became of
// each of these: a name like any other.
TEST(StandardOptions, AnyOtherSpellingIsAName) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  for (const Case& c :
       {Case{{"-help"}, "El fichero KT-help.SND no existe."}, Case{{"--HELP"}, "El fichero KT--HELP.SND no existe."},
        Case{{"--help=1"}, "El fichero KT--help=1.SND no existe."},
        Case{{"--version "}, "El fichero KT--version .SND no existe."},
        Case{{"A", "--help"}, "El fichero KTA.SND no existe.El fichero KT--help.SND no existe."},
        Case{{"", "--version"}, "El fichero KT.SND no existe.El fichero KT--version.SND no existe."}}) {
    kttest::TempDir dir;
    kttest::RunOptions o;
    o.args = c.args;
    o.cwd = dir.path();
    const auto r = kttest::run("tuneplay", o);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace
}  // namespace clitest
