// A private X server for the end-to-end tests: Xvfb on a display number of
// its own choosing, an optional window manager, the programs as child
// processes, their windows found by name, screenshots read back as palette
// indices and keys typed with xdotool.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/processes.h"
#include "support/x_server.h"

namespace e2e {

using kttest::findOnPath;

// Polls the condition every few milliseconds until it holds or the time is up.
bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// A child process with its output going to files; stopped, if still
// running, when the object goes.
class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child();

  // Starts exe with a clean environment (PATH, HOME, LANG and the sanitizer
  // options kept) plus env; standard input is /dev/null.
  bool start(const std::string& exe, const std::vector<std::string>& args,
             const std::map<std::string, std::string>& env, const std::filesystem::path& cwd,
             const std::filesystem::path& outFile, const std::filesystem::path& errFile);
  // Exit status (128 + signal for a signal), or -1 when it is still running at the deadline.
  int waitExit(std::chrono::milliseconds timeout);
  bool running();
  void stop();  // SIGTERM, then SIGKILL, with bounded waits
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

// The window's picture with the framebuffer's integer scaling undone.
struct Unscaled {
  bool ok = false;
  int scale = 0;
  kttest::Screen screen;  // 640x480 palette indices
  std::string why;        // when not ok: the first pixel that breaks the scaling
};

// Every framebuffer pixel must show as a scale x scale block of one EGA
// colour, the blocks centred, the margin around them black.
Unscaled unscale(const kttest::Screen& shot);

// The first pixel where two 640x480 pictures differ, and how many do.
struct Difference {
  long count = 0;
  std::string first;
};
Difference compareScreens(const kttest::Screen& got, const kttest::Screen& want);

class XSession {
 public:
  XSession() = default;
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;
  ~XSession();

  // Starts Xvfb (1600x1200 unless told, 24 bits); false with the reason when it can't.
  bool start(std::string& error, int width = 1600, int height = 1200);
  // Starts evilwm, when it is installed, and waits until it manages the
  // screen. False when there is none.
  bool startWindowManager(std::string& error);
  const std::string& display() const { return display_; }
  // Ends the X server, as a session that closes does.
  void stopServer();
  pid_t serverPid() const { return xserver_.pid(); }

  // Starts a program on this display; stdout and stderr go to files in cwd.
  bool launch(Child& child, const std::string& exe, const std::vector<std::string>& args,
              std::map<std::string, std::string> env, const std::filesystem::path& cwd);

  // The viewable window with that exact name, polled for up to the timeout; 0 when none.
  unsigned long findWindow(const std::string& name, std::chrono::milliseconds timeout);
  void focus(unsigned long window);
  // The window's size and position on the screen.
  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Geometry geometry(unsigned long window);
  // The window's title as the window manager shows it (UTF-8), else its WM_NAME.
  std::string title(unsigned long window);
  // The window's picture as EGA palette indices (255 for other colours);
  // not ok() when the window can't be read.
  kttest::Screen screenshot(unsigned long window);

  // Types the keys (xdotool key names) into the focused window.
  bool typeKeys(const std::vector<std::string>& keysyms, std::string& error);
  // What a window manager sends when the user clicks the close button.
  void requestClose(unsigned long window);

  // Polls the window until it shows the picture (scaled), up to the
  // timeout. On failure, why tells what it showed last.
  bool waitForPicture(unsigned long window, const kttest::Screen& want, std::chrono::milliseconds timeout,
                      std::string& why);

 private:
  kttest::XServer xserver_;
  Child wm_;
  std::string display_;
  void* x_ = nullptr;  // Display*
  std::filesystem::path logDir_;
};

// The key names of a key script, in the form xdotool takes: only the tokens
// the end-to-end scripts use (key names, single characters, TOKEN*N).
std::vector<std::string> xdotoolKeys(const std::string& script);

}  // namespace e2e
