// Resource figures of the editors in a real window on a private Xvfb (not a
// test: it asserts nothing and prints a markdown table): CPU time over wall
// time of the program and of the X server while an editor waits for a key
// and while paint's demonstration runs, the time from start to the first
// presented frame, and from a move of the mouse in a drag of paint's pen to
// the window showing the pen there.
// Usage: e2e_figures [seconds per CPU figure, default 5] [start-up runs, default 5]
// Before Xlib, whose None would spoil GoogleTest's.
#include "window_fixture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/run_program.h"
#include "x_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// utime + stime of a process, in seconds.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string f;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i)
    if (i == 14 || i == 15) ticks += std::stod(f);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Share {
  double program = 0, server = 0;  // per cent of one core
};

Share measure(pid_t program, pid_t server, int seconds) {
  const double p0 = cpuSeconds(program), x0 = cpuSeconds(server);
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double p1 = cpuSeconds(program), x1 = cpuSeconds(server);
  const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
  return {100 * (p1 - p0) / wall, 100 * (x1 - x0) / wall};
}

// One row of the window: whether it holds anything but black.
bool rowLit(Display* d, Window w, int y, int width) {
  XImage* image = XGetImage(d, w, 0, y, static_cast<unsigned>(width), 1, AllPlanes, ZPixmap);
  if (!image) return false;
  bool lit = false;
  for (int x = 0; x < width && !lit; ++x) lit = XGetPixel(image, x, 0) != 0;
  XDestroyImage(image);
  return lit;
}

bool drawingAreaBlack(e2e::XSession& x, unsigned long window) {
  const e2e::Unscaled u = e2e::unscale(x.screenshot(window));
  if (!u.ok) return false;
  for (int y = 1; y <= 393; ++y)
    for (int xx = 66; xx <= 638; ++xx)
      if (u.screen.at(xx, y) != 0) return false;
  return true;
}

// Whether the window's pixel is lit.
bool pixelLit(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const bool lit = XGetPixel(image, 0, 0) != 0;
  XDestroyImage(image);
  return lit;
}

// ms from each move of the mouse in a drag of the pen (the pointer warped
// to the root point of a screen pixel with the button held, the event in the
// server when XSync returns) to the window showing that pixel drawn; the
// next move 8 ms after it is seen.
std::vector<double> dragToFrame(e2e::XSession& x, Display* d, const std::map<std::string, std::string>& env,
                                const fs::path& dir, int moves) {
  e2e::Child paint;
  x.launch(paint, kttest::programPath("paint").string(), {}, env, dir);
  const unsigned long w = x.findWindow("paint", 20s);
  x.focus(w);
  std::string error;
  x.typeKeys({"x"}, error);
  e2e::pollUntil([&] { return drawingAreaBlack(x, w); }, 10s);
  x.typeKeys({"F5"}, error);
  const e2e::XSession::Geometry g = x.geometry(w);
  const int scale = std::max(1, std::min(g.width / 640, g.height / 480));
  const int ox = (g.width - 640 * scale) / 2, oy = (g.height - 480 * scale) / 2;
  const auto inWindow = [&](int px, int py) { return std::pair{ox + px * scale, oy + py * scale}; };
  auto [wx, wy] = inWindow(100, 200);
  e2e::runXdotool(x, {"mousemove", std::to_string(g.x + wx), std::to_string(g.y + wy)});
  e2e::runXdotool(x, {"mousedown", "1"});
  std::this_thread::sleep_for(200ms);
  std::vector<double> ms;
  for (int i = 1; i <= moves; ++i) {
    const int px = 100 + 4 * i, py = 200 + (i % 2) * 5;
    const auto [tx, ty] = inWindow(px, py);
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, g.x + tx, g.y + ty);
    XSync(d, False);
    const auto t0 = Clock::now();
    // Asked without a pause (each ask is a round trip to the server, some 0.1 ms).
    while (!pixelLit(d, w, tx, ty) && Clock::now() - t0 < 5s) {}
    if (pixelLit(d, w, tx, ty)) ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    std::this_thread::sleep_for(8ms);  // a mouse reports some 125 times a second
  }
  e2e::runXdotool(x, {"mouseup", "1"});
  paint.stop();
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  e2e::XSession x;
  std::string error;
  if (!x.start(error)) {
    std::fprintf(stderr, "e2e_figures: %s\n", error.c_str());
    return 1;
  }
  kttest::TempDir dir;
  fs::copy(fs::path(KT_SOURCE_DIR) / "examples", dir.path(), fs::copy_options::recursive);
  const std::map<std::string, std::string> env{{"SDL_AUDIODRIVER", "dummy"},
                                               {"XDG_STATE_HOME", (dir.path() / "state").string()}};
  Display* d = XOpenDisplay(x.display().c_str());

  struct Row {
    std::string what;
    std::string program, server;
  };
  std::vector<Row> rows;
  const auto percent = [](double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %%", v);
    return std::string(buf);
  };

  // Start to first presented frame: the status line's row lights up.
  for (const std::string program : {"paint", "tunedit"}) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
      e2e::Child child;
      const auto t0 = Clock::now();
      x.launch(child, kttest::programPath(program).string(),
               program == "tunedit" ? std::vector<std::string>{"DEMO"} : std::vector<std::string>{}, env, dir.path());
      const unsigned long w = x.findWindow(program, 20s);
      const e2e::XSession::Geometry g = x.geometry(w);
      const int scale = std::max(1, std::min(g.width / 640, g.height / 480));
      const int y = (g.height - 480 * scale) / 2 + 470 * scale;
      if (w && e2e::pollUntil([&] { return rowLit(d, w, y, g.width); }, 20s))
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      child.stop();
    }
    std::sort(ms.begin(), ms.end());
    char buf[96];
    if (ms.empty()) std::snprintf(buf, sizeof buf, "no frame");
    else
      std::snprintf(buf, sizeof buf, "%.0f ms (median of %zu; %.0f to %.0f)", ms[ms.size() / 2], ms.size(), ms.front(),
                    ms.back());
    rows.push_back({program + ": start to first presented frame", buf, ""});
  }

  {
    e2e::Child paint;
    x.launch(paint, kttest::programPath("paint").string(), {}, env, dir.path());
    const unsigned long w = x.findWindow("paint", 20s);
    x.focus(w);
    std::this_thread::sleep_for(500ms);  // let the demonstration get going
    const Share demo = measure(paint.pid(), x.serverPid(), seconds);
    rows.push_back({"paint: demonstration running", percent(demo.program), percent(demo.server)});
    x.typeKeys({"x"}, error);
    e2e::pollUntil([&] { return drawingAreaBlack(x, w); }, 10s);
    const Share idle = measure(paint.pid(), x.serverPid(), seconds);
    rows.push_back({"paint: waiting for a key", percent(idle.program), percent(idle.server)});
  }
  {
    e2e::Child tunedit;
    x.launch(tunedit, kttest::programPath("tunedit").string(), {"DEMO"}, env, dir.path());
    const unsigned long w = x.findWindow("tunedit", 20s);
    x.focus(w);
    std::this_thread::sleep_for(500ms);
    const Share idle = measure(tunedit.pid(), x.serverPid(), seconds);
    rows.push_back({"tunedit: waiting for a key", percent(idle.program), percent(idle.server)});
  }
  {
    std::vector<double> ms = dragToFrame(x, d, env, dir.path(), 100);
    std::sort(ms.begin(), ms.end());
    char buf[96];
    if (ms.empty()) std::snprintf(buf, sizeof buf, "no frame");
    else
      std::snprintf(buf, sizeof buf, "median %.1f ms, at most %.1f ms (%zu moves)", ms[ms.size() / 2], ms.back(),
                    ms.size());
    rows.push_back({"paint: a drag's move of the mouse to the frame that shows the pen there", buf, ""});
  }
  XCloseDisplay(d);

  std::printf("| in a window on Xvfb (CPU: share of one core over %d s) | program | X server |\n", seconds);
  std::printf("|---|---|---|\n");
  for (const Row& r : rows)
    std::printf("| %s | %s | %s |\n", r.what.c_str(), r.program.c_str(), r.server.empty() ? "" : r.server.c_str());
  return 0;
}
