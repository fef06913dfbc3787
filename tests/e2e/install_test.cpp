// The suite installed with cmake --install into a temporary prefix: the
// programs, their man pages, the desktop entries and the demo melody land
// where a desktop looks for them, and the installed programs run.
#include <sys/stat.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "window_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class Installed : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new kttest::TempDir;
    kttest::RunOptions o;
    o.args = {"--install", KT_BUILD_DIR, "--prefix", prefix_->path().string()};
    o.headless = false;
    o.timeoutSeconds = 120;
    install_ = new kttest::RunResult(kttest::run(KT_CMAKE_COMMAND, o));
  }
  static void TearDownTestSuite() {
    delete install_;
    delete prefix_;
  }
  void SetUp() override { ASSERT_EQ(install_->status, 0) << install_->out << install_->err; }
  static fs::path at(const std::string& relative) { return prefix_->path() / relative; }

  static kttest::TempDir* prefix_;
  static kttest::RunResult* install_;
};
kttest::TempDir* Installed::prefix_ = nullptr;
kttest::RunResult* Installed::install_ = nullptr;

TEST_F(Installed, PutsEveryFileInItsPlace) {
  for (const char* program : {"paint", "tunedit", "tuneplay"}) {
    const fs::path exe = at(std::string("bin/") + program);
    EXPECT_TRUE(fs::is_regular_file(exe)) << exe;
    EXPECT_NE(fs::status(exe).permissions() & fs::perms::others_exec, fs::perms::none) << exe << " is not executable";
    const fs::path man = at(std::string("share/man/man1/") + program + ".1");
    ASSERT_TRUE(fs::is_regular_file(man)) << man;
    EXPECT_NE(kttest::readFile(man).find(".TH"), std::string::npos) << man << " has no title line";
  }
  for (const char* program : {"paint", "tunedit"}) {
    const fs::path entry = at(std::string("share/applications/ktsuite-") + program + ".desktop");
    ASSERT_TRUE(fs::is_regular_file(entry)) << entry;
    EXPECT_NE(kttest::readFile(entry).find(std::string("\nExec=") + program), std::string::npos) << entry;
  }
  EXPECT_EQ(kttest::readFile(at("share/ktsuite/KTDEMO.SND")), kttest::readFile(fs::path(KT_SOURCE_DIR) / "examples/KTDEMO.SND"));
}

TEST_F(Installed, ManPagesFormatWithoutWarnings) {
  const std::string groff = findOnPath("groff");
  if (groff.empty()) {
    std::cout << "[   NOTE   ] groff is not installed; the man pages are not formatted\n";
    return;
  }
  for (const char* program : {"paint", "tunedit", "tuneplay"}) {
    kttest::RunOptions o;
    o.args = {"-man", "-Tutf8", "-ww", "-z", at(std::string("share/man/man1/") + program + ".1").string()};
    o.headless = false;
    const kttest::RunResult r = kttest::run(groff, o);
    EXPECT_EQ(r.status, 0) << program;
    EXPECT_EQ(r.err, "") << program;
  }
}

TEST_F(Installed, DesktopEntriesValidate) {
  const std::string validate = findOnPath("desktop-file-validate");
  if (validate.empty()) {
    std::cout << "[   NOTE   ] desktop-file-validate is not installed (desktop-file-utils); the entries are not checked\n";
    return;
  }
  for (const char* program : {"paint", "tunedit"}) {
    kttest::RunOptions o;
    o.args = {at(std::string("share/applications/ktsuite-") + program + ".desktop").string()};
    o.headless = false;
    const kttest::RunResult r = kttest::run(validate, o);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "") << program;
  }
}

// The installed player plays the installed demo: one tone, wait and
// silence for each record of the melody file.
TEST_F(Installed, TuneplayPlaysTheInstalledDemo) {
  const std::string melody = kttest::readFile(at("share/ktsuite/KTDEMO.SND"));
  ASSERT_FALSE(melody.empty());
  ASSERT_EQ(melody.size() % 8, 0u);
  std::string want;
  const auto field = [&](size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(melody[at]) | static_cast<uint8_t>(melody[at + 1]) << 8);
  };
  for (size_t i = 0; i < melody.size(); i += 8)
    want += "sound " + std::to_string(field(i)) + "\ndelay " + std::to_string(field(i + 2)) + "\nnosound\n";

  kttest::TempDir logDir;
  kttest::RunOptions o;
  o.args = {"DEMO"};
  o.cwd = at("share/ktsuite");
  o.env["KT_SOUND_LOG"] = (logDir / "sound.log").string();
  const kttest::RunResult r = kttest::run(at("bin/tuneplay").string(), o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(kttest::readFile(logDir / "sound.log"), want);
}

// The installed editors start, draw, save and leave as the built ones do.
TEST_F(Installed, EditorsRunFromThePrefix) {
  kttest::TempDir work;
  struct Run {
    std::string program, keys, leave;
  };
  for (const auto& [program, keys, leave] :
       {Run{"paint", "x F1 Up Esc F5 Right*9", "Esc F4 Left Esc"}, Run{"tunedit", "Right d Up q", "Esc"}}) {
    std::vector<kttest::Screen> snaps;
    std::vector<std::string> saved;
    for (const fs::path& exe : {kttest::programPath(program), at("bin/" + program)}) {
      const fs::path dir = work / (program + std::to_string(snaps.size()));
      fs::create_directory(dir);
      kttest::RunOptions o;
      if (program == "tunedit") o.args = {"E2E"};
      o.cwd = dir;
      o.env["KT_SEED"] = "7";
      o.env["KT_KEYS"] = keys + " snap:" + (dir / "end.png").string() + " " + leave;
      const kttest::RunResult r = kttest::run(exe.string(), o);
      EXPECT_EQ(r.status, 0) << exe << ": " << r.err;
      snaps.push_back(kttest::readPng(dir / "end.png"));
      saved.push_back(kttest::readFile(dir / "KTE2E.SND"));
    }
    ASSERT_TRUE(snaps[0].ok() && snaps[1].ok()) << program;
    EXPECT_EQ(snaps[0].pixels, snaps[1].pixels) << program;
    EXPECT_EQ(saved[0], saved[1]) << program;
    if (program == "tunedit") {
      EXPECT_EQ(saved[1].size(), 8u) << "the installed tunedit saved no note";
    }
  }
}

}  // namespace
}  // namespace e2e
