// The probe program in a real SDL2 window on a private Xvfb: the keys that
// xdotool types arrive as the right bytes, and the window shows the
// framebuffer at a whole-number scale, centred on black.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifdef KT_HAVE_X11
#include <X11/Xlib.h>
#endif

#include "support/png_reader.h"
#include "support/processes.h"
#include "support/run_program.h"
#include "support/x_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using kttest::findOnPath;
using kttest::stopProcess;

// The probe, running, with its standard output read line by line.
class Probe {
 public:
  void start(const std::vector<std::string>& args, const std::string& display, const fs::path& cwd) {
    const std::string exe = kttest::programPath("tests/window/window_probe").string();
    std::vector<std::string> argStrings{exe};
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<std::string> envStrings{"DISPLAY=" + display, "XDG_STATE_HOME=" + (cwd / "state").string()};
    for (const char* keep : {"PATH", "HOME", "LANG", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
      if (const char* v = std::getenv(keep)) envStrings.push_back(std::string(keep) + "=" + v);
    std::vector<char*> argv, envp;
    for (auto& s : argStrings) argv.push_back(s.data());
    for (auto& s : envStrings) envp.push_back(s.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    errPath_ = cwd / "probe.stderr";
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
      if (chdir(cwd.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }
  ~Probe() {
    if (pid_ > 0 && !exited_) stopProcess(pid_);
    if (out_ >= 0) close(out_);
  }

  // The next line of output; false when none comes in time or the output ends.
  bool readLine(std::string& line, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const size_t nl = buffer_.find('\n');
      if (nl != std::string::npos) {
        line = buffer_.substr(0, nl);
        buffer_.erase(0, nl + 1);
        return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[256];
      const ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      buffer_.append(buf, static_cast<size_t>(n));
    }
  }

  bool waitFor(const std::string& wanted, int timeoutMs) {
    std::string line;
    while (readLine(line, timeoutMs))
      if (line == wanted) return true;
    return false;
  }

  int waitExit(int timeoutMs) {
    const int status = kttest::waitForExit(pid_, std::chrono::milliseconds(timeoutMs));
    if (status >= 0) exited_ = true;
    return status;
  }

  std::string errors() const { return kttest::readFile(errPath_); }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
  std::string buffer_;
  fs::path errPath_;
};

// The window's picture against the framebuffer: every framebuffer pixel is a
// scale x scale block, the blocks centred, the rest black.
struct Comparison {
  long differing = 0;
  int scale = 0;
  std::string first;
};

Comparison compareWindow(const kttest::Screen& shot, const kttest::Screen& fb) {
  Comparison c;
  c.scale = std::max(1, std::min(shot.width / 640, shot.height / 480));
  const int ox = (shot.width - 640 * c.scale) / 2, oy = (shot.height - 480 * c.scale) / 2;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const int fx = (x - ox) / c.scale, fy = (y - oy) / c.scale;
      const bool inside = x >= ox && y >= oy && fx < 640 && fy < 480;
      const int want = inside ? fb.at(fx, fy) : 0;
      const int got = shot.at(x, y);
      if (got == want) continue;
      if (c.differing++ == 0)
        c.first = "window pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(got) +
                  ", framebuffer says " + std::to_string(want);
    }
  return c;
}

class RealWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (findOnPath("Xvfb").empty())
      GTEST_SKIP() << "Xvfb is not installed: the real-window tests need it (apt-get install xvfb)";
    xdotool_ = findOnPath("xdotool");
    import_ = findOnPath("import");
    ASSERT_FALSE(xdotool_.empty()) << "xdotool is not installed";
    ASSERT_FALSE(import_.empty()) << "import (imagemagick) is not installed";
    std::string error;
    ASSERT_TRUE(xserver_.start(error)) << error;
  }

  kttest::RunResult x(const std::string& exe, const std::vector<std::string>& args) {
    kttest::RunOptions o;
    o.args = args;
    o.env["DISPLAY"] = xserver_.display();
    o.headless = false;
    o.timeoutSeconds = 15;
    return kttest::run(exe, o);
  }
  kttest::RunResult xdotool(const std::vector<std::string>& args) { return x(xdotool_, args); }

  // Starts the probe and waits until its picture is on the screen.
  void startProbe(Probe& probe, const std::vector<std::string>& args) {
    probe.start(args, xserver_.display(), dir_.path());
    ASSERT_TRUE(probe.waitFor("ready", 20000)) << "the probe never got ready: " << probe.errors();
    const kttest::RunResult found = xdotool({"search", "--sync", "--name", "^probe$"});
    ASSERT_EQ(found.status, 0) << "no window named probe: " << found.err;
    window_ = found.out.substr(0, found.out.find('\n'));
    ASSERT_FALSE(window_.empty());
    xdotool({"windowfocus", window_});
  }

  kttest::Screen screenshot() {
    const fs::path shot = dir_ / "shot.png";
    fs::remove(shot);
    const kttest::RunResult r = x(import_, {"-window", window_, "png:" + shot.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    std::string error;
    kttest::Screen s = kttest::readPng(shot, &error);
    EXPECT_TRUE(s.ok()) << error;
    return s;
  }

  // The window as it settles after a change of size: polled, since the
  // present follows the resize by up to a frame.
  Comparison settledComparison(const kttest::Screen& fb, int width, int height) {
    Comparison c;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    do {
      const kttest::Screen shot = screenshot();
      if (!shot.ok()) break;
      if (shot.width == width && shot.height == height) {
        c = compareWindow(shot, fb);
        if (c.differing == 0) return c;
      } else {
        c.differing = -1;
        c.first = "window is " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (Clock::now() < deadline);
    return c;
  }

  std::vector<std::string> linesUntilExit(Probe& probe) {
    std::vector<std::string> lines;
    std::string line;
    while (probe.readLine(line, 10000)) lines.push_back(line);
    return lines;
  }

  kttest::XServer xserver_;
  kttest::TempDir dir_;
  std::string xdotool_, import_, window_;
};

TEST_F(RealWindow, DeliversKeysAndShowsTheFramebuffer) {
  const fs::path fbPath = dir_ / "framebuffer.png";
  Probe probe;
  ASSERT_NO_FATAL_FAILURE(startProbe(probe, {"keys", fbPath.string()}));
  const kttest::Screen fb = kttest::readPng(fbPath);
  ASSERT_TRUE(fb.ok());

  const kttest::Screen shot = screenshot();
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.width, 1280) << "the desktop has room for twice the screen";
  EXPECT_EQ(shot.height, 960);
  const Comparison c = compareWindow(shot, fb);
  EXPECT_EQ(c.differing, 0) << c.first;

  const kttest::RunResult typed = xdotool({"key", "F1", "alt+F2", "ctrl+Left", "Q", "Escape"});
  ASSERT_EQ(typed.status, 0) << typed.err;
  const std::vector<std::string> want{"0", "59", "0", "105", "0", "115", "81", "27"};
  EXPECT_EQ(linesUntilExit(probe), want);
  EXPECT_EQ(probe.waitExit(5000), 0) << probe.errors();
}

// Characters come from text input in code page 437; Alt and Ctrl letters,
// Shift+Tab and the keypad with Num Lock off come from key-downs, one code each.
TEST_F(RealWindow, TextAndCombinationsGiveOneCodeEach) {
  // Letters outside the server's keymap make xdotool remap a key while it
  // types, and a client may take the first such press with the old map. Put
  // them in the keymap first, so that every press means what it says.
  const std::string xmodmap = findOnPath("xmodmap");
  ASSERT_FALSE(xmodmap.empty()) << "xmodmap is not installed (apt-get install x11-xserver-utils)";
  const kttest::RunResult mapped =
      x(xmodmap, {"-e", "keycode 250 = ntilde Ntilde", "-e", "keycode 251 = aacute Aacute"});
  ASSERT_EQ(mapped.status, 0) << mapped.err;
  Probe probe;
  ASSERT_NO_FATAL_FAILURE(startProbe(probe, {"keys"}));
  // A plain letter first: once it has come back, the window has the focus
  // and text input runs, however loaded the machine is.
  ASSERT_EQ(xdotool({"key", "z"}).status, 0);
  ASSERT_TRUE(probe.waitFor("122", 10000)) << "the first key never arrived: " << probe.errors();
  // One key at a time, each answered before the next is sent.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"ntilde", {"164"}},        {"aacute", {"160"}},      {"alt+x", {"0", "45"}}, {"ctrl+a", {"1"}},
      {"shift+Tab", {"0", "15"}}, {"KP_Home", {"0", "71"}}, {"Return", {"13"}},     {"BackSpace", {"8"}}};
  for (const auto& [key, bytes] : cases) {
    SCOPED_TRACE(key);
    const kttest::RunResult typed = xdotool({"key", key});
    ASSERT_EQ(typed.status, 0) << typed.err;
    std::vector<std::string> got;
    std::string line;
    while (got.size() < bytes.size() && probe.readLine(line, 10000)) got.push_back(line);
    EXPECT_EQ(got, bytes);
  }
  ASSERT_EQ(xdotool({"key", "Escape"}).status, 0);
  EXPECT_EQ(linesUntilExit(probe), std::vector<std::string>{"27"});
  EXPECT_EQ(probe.waitExit(5000), 0) << probe.errors();
}

TEST_F(RealWindow, ScalesByWholeNumbersCentredOnBlack) {
  const fs::path fbPath = dir_ / "framebuffer.png";
  Probe probe;
  ASSERT_NO_FATAL_FAILURE(startProbe(probe, {"keys", fbPath.string()}));
  const kttest::Screen fb = kttest::readPng(fbPath);
  ASSERT_TRUE(fb.ok());
  const struct { int width, height, scale; } kSizes[] = {{1500, 1100, 2}, {900, 700, 1}, {1599, 1199, 2}};
  // At the top-left corner, so that every size fits on the X screen and is seen whole.
  ASSERT_EQ(xdotool({"windowmove", window_, "0", "0"}).status, 0);
  for (const auto& size : kSizes) {
    ASSERT_EQ(xdotool({"windowsize", window_, std::to_string(size.width), std::to_string(size.height)}).status, 0);
    const Comparison c = settledComparison(fb, size.width, size.height);
    EXPECT_EQ(c.differing, 0) << size.width << "x" << size.height << ": " << c.first;
    EXPECT_EQ(c.scale, size.scale);
  }
  ASSERT_EQ(xdotool({"key", "Escape"}).status, 0);
  EXPECT_EQ(linesUntilExit(probe), std::vector<std::string>{"27"});
  EXPECT_EQ(probe.waitExit(5000), 0) << probe.errors();
}

// F11 and Alt+Enter switch full screen (which needs a window manager to be
// seen), and Print Screen saves the picture; none of them reaches the program.
TEST_F(RealWindow, WindowKeysNeverReachTheProgram) {
  const fs::path fbPath = dir_ / "framebuffer.png";
  Probe probe;
  ASSERT_NO_FATAL_FAILURE(startProbe(probe, {"keys", fbPath.string()}));
  const kttest::Screen fb = kttest::readPng(fbPath);
  ASSERT_TRUE(fb.ok());

  ASSERT_EQ(xdotool({"key", "Print"}).status, 0);
  fs::path picture;
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (picture.empty() && Clock::now() < deadline) {
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      const std::string name = entry.path().filename().string();
      // probe-YYYYMMDD-HHMMSS.png
      if (name.size() == 25 && name.rfind("probe-", 0) == 0 && name[14] == '-' && name.substr(21) == ".png")
        picture = entry.path();
    }
    if (picture.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_FALSE(picture.empty()) << "Print Screen saved no picture";
  ASSERT_EQ(xdotool({"key", "F11", "alt+Return", "Escape"}).status, 0);
  EXPECT_EQ(linesUntilExit(probe), std::vector<std::string>{"27"});
  EXPECT_EQ(probe.waitExit(5000), 0) << probe.errors();
  const kttest::Screen saved = kttest::readPng(picture);
  ASSERT_TRUE(saved.ok());
  EXPECT_EQ(saved.pixels, fb.pixels);
}

#ifdef KT_HAVE_X11
TEST_F(RealWindow, ClosingTheWindowEndsTheProgramWithStatusZero) {
  Probe probe;
  ASSERT_NO_FATAL_FAILURE(startProbe(probe, {"keys"}));
  // What a window manager sends when the user closes the window.
  Display* d = XOpenDisplay(xserver_.display().c_str());
  ASSERT_NE(d, nullptr);
  const Window w = std::stoul(window_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
  XCloseDisplay(d);
  EXPECT_EQ(probe.waitExit(5000), 0) << probe.errors();
  EXPECT_TRUE(linesUntilExit(probe).empty());
}
#endif

// Without a display SDL falls back to an invisible driver; that is no screen.
TEST(NoDisplay, InitGraphFailsWithTheReason) {
  kttest::RunOptions o;
  o.args = {"once"};
  o.headless = false;
  o.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
  const kttest::RunResult r = kttest::run(kttest::programPath("tests/window/window_probe").string(), o);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
  EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
}

TEST(NoDisplay, AnInvisibleDriverChosenByTheUserIsAScreen) {
  kttest::RunOptions o;
  o.args = {"once"};
  o.headless = false;
  o.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "offscreen"}};
  const kttest::RunResult r = kttest::run(kttest::programPath("tests/window/window_probe").string(), o);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "drawn\nready\n");
}

}  // namespace
