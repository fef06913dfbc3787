// The fixture of the end-to-end tests: a private X server per test, a
// temporary directory, the programs started in a real window there, and the
// same key scripts run headless for the pictures and files to hold the
// window's against.
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/run_program.h"
#include "x_session.h"

namespace e2e {

using namespace std::chrono_literals;

class WindowTest : public testing::Test {
 protected:
  void SetUp() override;

  // Starts a built program ("paint", "tunedit") in a window in cwd (the
  // temporary directory when empty) and waits for its window to show a
  // picture that is not all black.
  void launch(Child& child, const std::string& program, const std::vector<std::string>& args = {},
              std::map<std::string, std::string> env = {}, const std::filesystem::path& cwd = {});
  // Types a key script into the program's window.
  void type(const std::string& script);
  // Waits until the window shows the picture.
  void expectPicture(const kttest::Screen& want, const std::string& what);
  // The window's picture with the scaling undone (ok() false when it can't be read).
  kttest::Screen unscaledShot();
  // Waits for the program to end; its exit status, or -1 when it did not.
  int exitStatus(Child& child, std::chrono::milliseconds timeout = 10s);
  // What the program wrote on standard error.
  std::string errors(const std::string& program, const std::filesystem::path& cwd = {}) const;

  int screenWidth_ = 1600, screenHeight_ = 1200;  // of the X server that SetUp starts
  XSession x_;
  kttest::TempDir dir_;
  unsigned long window_ = 0;
  std::string windowName_;
};

// The environment every window run gets: no sound card is needed.
std::map<std::string, std::string> quietAudio();

// Runs a program headless with the key script in cwd, KT_SEED set.
kttest::RunResult runHeadless(const std::string& program, const std::string& keys, const std::vector<std::string>& args,
                              std::map<std::string, std::string> env, const std::filesystem::path& cwd);
// The picture after the keys of a headless paint run that then goes on
// with the keys of then; not ok() (and the test failed) when it can't be had.
kttest::Screen paintPictureAfter(const std::string& keys, const std::string& then, const std::filesystem::path& dir);

// A snap: picture; fails the test when it can't be read.
kttest::Screen readSnap(const std::filesystem::path& path);

// Runs xdotool on the session's display (a mouse move, a window size);
// false with its complaint in error when it fails.
bool runXdotool(const XSession& x, const std::vector<std::string>& args, std::string* error = nullptr);

// A copy of the examples/ directory in dir.
void copyExamples(const std::filesystem::path& dir);

}  // namespace e2e
