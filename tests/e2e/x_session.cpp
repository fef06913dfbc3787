/*
 * Runs a private X server, an optional window manager and the programs under test as child
 * processes, and talks to the server over one Xlib connection. start must succeed before other
 * session calls, since they use that connection or its display name. A window is found by title,
 * then addressed by its id for focus, geometry, screenshots and closing; keys go through xdotool
 * to the focused window. Screenshots become colour indices, which unscale reduces to 640x480 and
 * compareScreens holds against the wanted picture. X errors are counted in one variable for the
 * whole process.
 */
#include "x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "support/run_program.h"

namespace e2e {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// The condition runs at least once, even with a timeout of 0, and once more after the last sleep,
// so a late success still counts. The deadline is looked at only between calls, so a slow
// condition can overrun it.
bool pollUntil(const std::function<bool()>& condition, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
}

// --- child processes ---------------------------------------------------------------

Child::~Child() { stop(); }

// True means only that the fork succeeded. A program that cannot be executed shows up later,
// through its exit.
bool Child::start(const std::string& exe, const std::vector<std::string>& args,
                  const std::map<std::string, std::string>& env, const fs::path& cwd, const fs::path& outFile,
                  const fs::path& errFile) {
  std::vector<std::string> argStrings{exe};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<std::string> envStrings;
  // The child does not inherit the whole environment: just these variables pass through, and an
  // entry in env takes the place of an inherited one.
  for (const char* keep : {"PATH", "HOME", "LANG", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* v = std::getenv(keep); v && !env.count(keep)) envStrings.push_back(std::string(keep) + "=" + v);
  for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
  std::vector<char*> argv, envp;
  // argv and envp point into the strings above, so both string vectors must be complete before
  // this and stay alive until execve. All of it is built before the fork, leaving only system
  // calls for the child.
  for (auto& s : argStrings) argv.push_back(s.data());
  for (auto& s : envStrings) envp.push_back(s.data());
  argv.push_back(nullptr);
  envp.push_back(nullptr);

  status_ = -1;
  pid_ = fork();
  // pid_ is negative now, which the other methods read as having no process.
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    const int in = open("/dev/null", O_RDONLY);
    // The output files are opened before the chdir below, so relative names are taken from the
    // parent's directory, not from cwd.
    const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit ends the copy without running the parent's exit handlers or flushing its buffers a
    // second time.
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  return true;
}

int Child::waitExit(milliseconds timeout) {
  // Once the child has been collected this gives the saved status again; if none was ever started
  // it gives -1.
  if (pid_ <= 0) return status_;
  const int status = kttest::waitForExit(pid_, timeout);
  // pid_ is kept after a timeout, so the caller can wait again or stop the child.
  if (status == -1) return -1;
  // The system may give a collected process id to another process, so it is forgotten here and
  // stop() cannot signal a stranger.
  pid_ = -1;
  return status_ = status;
}

// Asking also collects a child that has ended; its status stays available from waitExit.
bool Child::running() { return pid_ > 0 && waitExit(milliseconds(0)) == -1; }

void Child::stop() {
  if (pid_ <= 0) return;
  // SIGTERM gives the child three seconds to end by itself before SIGKILL, and the wait after that
  // collects it.
  kill(pid_, SIGTERM);
  if (waitExit(milliseconds(3000)) == -1) {
    kill(pid_, SIGKILL);
    waitExit(milliseconds(3000));
  }
}

// --- pictures ---------------------------------------------------------------------

Unscaled unscale(const kttest::Screen& shot) {
  Unscaled u;
  if (!shot.ok()) {
    u.why = "no picture";
    return u;
  }
  if (shot.width < 640 || shot.height < 480) {
    u.why = "window of " + std::to_string(shot.width) + "x" + std::to_string(shot.height);
    return u;
  }
  // The largest whole scale that fits both ways: 1920x1080 gives min(3, 2) = 2, so the picture
  // takes 1280x960 with margins ox = 320 and oy = 60.
  u.scale = std::min(shot.width / 640, shot.height / 480);
  const int ox = (shot.width - 640 * u.scale) / 2, oy = (shot.height - 480 * u.scale) / 2;
  u.screen.width = 640;
  u.screen.height = 480;
  u.screen.pixels.assign(640 * 480, 0);
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      // Integer division rounds towards zero, so the pixel just left of the picture gives -1 / 2 =
      // 0 and looks like column 0. That is why inside also tests x and y against the margins.
      const int fx = (x - ox) / u.scale, fy = (y - oy) / u.scale;
      const bool inside = x >= ox && y >= oy && fx < 640 && fy < 480;
      const int got = shot.at(x, y);
      int want = 0;
      if (inside) {
        // Rows and columns are scanned upwards, so the top-left pixel of a block is met before the
        // rest of it. It sets the colour that the others are compared with.
        const bool corner = (x - ox) % u.scale == 0 && (y - oy) % u.scale == 0;
        if (corner) u.screen.pixels[static_cast<size_t>(fy) * 640 + fx] = static_cast<uint8_t>(got);
        want = u.screen.at(fx, fy);
      }
      // The first stray pixel, in a block or in a margin, ends the work with ok still false; the
      // screen is then only partly filled.
      if (got != want) {
        u.why = "window pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(got) +
                (inside ? " inside the block of its top-left pixel, " : " in the margin, ") + std::to_string(want) +
                " expected (scale " + std::to_string(u.scale) + ")";
        return u;
      }
    }
  u.ok = true;
  return u;
}

Difference compareScreens(const kttest::Screen& got, const kttest::Screen& want) {
  Difference d;
  if (got.width != want.width || got.height != want.height) {
    // A count of -1 keeps pictures of different size from passing as equal where callers test for
    // 0.
    d.count = -1;
    d.first = "sizes differ";
    return d;
  }
  for (int y = 0; y < got.height; ++y)
    for (int x = 0; x < got.width; ++x) {
      if (got.at(x, y) == want.at(x, y)) continue;
      if (d.count++ == 0)
        d.first = "pixel (" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(got.at(x, y)) +
                  ", expected " + std::to_string(want.at(x, y));
    }
  return d;
}

// --- the X server -----------------------------------------------------------------

namespace {

Display* dpy(void* x) { return static_cast<Display*>(x); }

// X errors (a window that went away while being read) are answered by the
// request's result, not by ending the test.
int g_xErrors = 0;
// Xlib's default handler would end the process. The handler is shared by all connections, hence
// the global counter; Xlib ignores the value returned.
int countError(Display*, XErrorEvent*) {
  ++g_xErrors;
  return 0;
}

}  // namespace

XSession::~XSession() {
  // The connection is closed while the server still runs, because Xlib ends the whole process when
  // it finds a connection broken.
  wm_.stop();
  if (x_) XCloseDisplay(dpy(x_));
  xserver_.stop();
}

bool XSession::start(std::string& error, int width, int height) {
  if (!xserver_.start(error, width, height)) return false;
  display_ = xserver_.display();
  XSetErrorHandler(countError);
  x_ = XOpenDisplay(display_.c_str());
  if (!x_) {
    error = "cannot connect to " + display_;
    return false;
  }
  return true;
}

void XSession::stopServer() {
  wm_.stop();
  if (x_) XCloseDisplay(dpy(x_));
  // Cleared so that the destructor does not close the same connection again.
  x_ = nullptr;
  xserver_.stop();
}

bool XSession::startWindowManager(std::string& error) {
  const std::string exe = findOnPath("evilwm");
  if (exe.empty()) {
    error = "evilwm is not installed";
    return false;
  }
  // evilwm insists on a font; "fixed" is built into the server.
  if (!wm_.start(exe, {"-fn", "fixed"}, {{"DISPLAY", display_}}, "", "/dev/null", "/dev/null")) {
    error = "evilwm did not start";
    return false;
  }
  Display* d = dpy(x_);
  // A window manager that follows the EWMH convention sets this property on the root window.
  // Waiting for it matters because wm_.start returns as soon as the process is forked.
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const bool up = pollUntil(
      [&] {
        Atom type;
        int format;
        unsigned long items, after;
        unsigned char* data = nullptr;
        const int r = XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType, &type, &format,
                                         &items, &after, &data);
        if (data) XFree(data);
        return r == Success && items > 0;
      },
      milliseconds(10000));
  // Whether the process is still alive separates a slow or blocked window manager from one that
  // gave up.
  if (!up) error = wm_.running() ? "evilwm never took the screen" : "evilwm ended at once";
  return up;
}

bool XSession::launch(Child& child, const std::string& exe, const std::vector<std::string>& args,
                      std::map<std::string, std::string> env, const fs::path& cwd) {
  // The session's display replaces any DISPLAY the caller passed, so the program cannot open on
  // another screen.
  env["DISPLAY"] = display_;
  const std::string name = fs::path(exe).filename().string();
  // The output is named after the program's file, so "paint" writes paint.stdout and paint.stderr
  // in cwd. A second run of the same program there overwrites both.
  return child.start(exe, args, env, cwd, cwd / (name + ".stdout"), cwd / (name + ".stderr"));
}

namespace {

// A window's title in UTF-8 (_NET_WM_NAME), else its WM_NAME; "" for none.
std::string titleOf(Display* d, Window w) {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  std::string text;
  // The length is counted in units of four bytes, so up to 16384 bytes are read. A property that
  // is absent or of another type yields no items, which leads on to WM_NAME.
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), 0, 4096, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &items, &after, &data) == Success &&
      data)
    text.assign(reinterpret_cast<char*>(data), items);
  if (data) XFree(data);
  if (!text.empty()) return text;
  char* title = nullptr;
  if (XFetchName(d, w, &title) && title) {
    text = title;
    XFree(title);
  }
  return text;
}

// The program's window: its title is the program's name, alone or followed
// by the document it has open ("paint — DIBUJO01.PNG").
Window findNamed(Display* d, Window w, const std::string& name) {
  const std::string text = titleOf(d, w);
  if (!text.empty()) {
    // The space after the name matters: "paint — DIBUJO01.PNG" matches "paint", but a title such
    // as "painter" does not.
    const bool match = text == name || text.rfind(name + " ", 0) == 0;
    XWindowAttributes a;
    // Viewable means that the window and all its ancestors are mapped; focusing or reading it
    // earlier would raise an X error.
    if (match && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned int n = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n)) {
    // A window manager may put the program's window inside a frame of its own, so the search goes
    // down the whole tree, depth first, and stops at the first match.
    for (unsigned int i = 0; i < n && !found; ++i) found = findNamed(d, children[i], name);
    if (children) XFree(children);
  }
  return found;
}

}  // namespace

unsigned long XSession::findWindow(const std::string& name, milliseconds timeout) {
  Display* d = dpy(x_);
  Window found = 0;
  // The result of the poll is not needed: found is still 0 after a timeout, and 0 is never a
  // window id.
  pollUntil(
      [&] {
        found = findNamed(d, DefaultRootWindow(d), name);
        return found != 0;
      },
      timeout);
  return found;
}

std::string XSession::title(unsigned long window) { return titleOf(dpy(x_), window); }

void XSession::focus(unsigned long window) {
  Display* d = dpy(x_);
  XSetInputFocus(d, window, RevertToParent, CurrentTime);
  // xdotool is a separate client, so the server must have handled the focus change before its keys
  // arrive.
  XSync(d, False);
}

XSession::Geometry XSession::geometry(unsigned long window) {
  Display* d = dpy(x_);
  Geometry g;
  XWindowAttributes a;
  // For a window that has gone the caller gets the Geometry as it was constructed.
  if (!XGetWindowAttributes(d, window, &a)) return g;
  Window child;
  // The position in the attributes is relative to the parent, which may be a frame, so it is
  // translated to root coordinates.
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &g.x, &g.y, &child);
  g.width = a.width;
  g.height = a.height;
  return g;
}

kttest::Screen XSession::screenshot(unsigned long window) {
  Display* d = dpy(x_);
  kttest::Screen s;
  XWindowAttributes a;
  // Errors from earlier calls must not spoil this shot.
  g_xErrors = 0;
  // The server refuses to give the image of a window that is not viewable, so this returns an
  // empty picture instead.
  if (!XGetWindowAttributes(d, window, &a) || a.map_state != IsViewable) return s;
  XImage* image =
      XGetImage(d, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  // Makes sure that errors from the requests above have reached countError before the counter is
  // read.
  XSync(d, False);
  if (!image || g_xErrors) {
    if (image) XDestroyImage(image);
    return s;
  }
  // Counts the zero bits below a colour mask: 0xff0000 gives 16, so a masked red value moves down
  // to 0..255. The test for a zero mask keeps the loop from running forever.
  const auto shift = [](unsigned long mask) {
    int n = 0;
    while (mask && !(mask & 1)) {
      mask >>= 1;
      ++n;
    }
    return n;
  };
  const int rs = shift(image->red_mask), gs = shift(image->green_mask), bs = shift(image->blue_mask);
  s.width = a.width;
  s.height = a.height;
  s.pixels.resize(static_cast<size_t>(s.width) * s.height);
  // The sixteen colours recur: remember the index of the last pixel value.
  unsigned long lastValue = ~0ul;
  uint8_t lastIndex = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const unsigned long v = XGetPixel(image, x, y);
      if (v != lastValue) {
        lastValue = v;
        lastIndex = static_cast<uint8_t>(kttest::egaIndex(static_cast<uint8_t>((v & image->red_mask) >> rs),
                                                          static_cast<uint8_t>((v & image->green_mask) >> gs),
                                                          static_cast<uint8_t>((v & image->blue_mask) >> bs)));
      }
      s.pixels[static_cast<size_t>(y) * s.width + x] = lastIndex;
    }
  XDestroyImage(image);
  return s;
}

bool XSession::typeKeys(const std::vector<std::string>& keysyms, std::string& error) {
  const std::string xdotool = findOnPath("xdotool");
  if (xdotool.empty()) {
    error = "xdotool is not installed";
    return false;
  }
  kttest::RunOptions o;
  // The delay puts 15 milliseconds between keys. No window is named, so the focused window
  // receives them.
  o.args = {"key", "--delay", "15"};
  o.args.insert(o.args.end(), keysyms.begin(), keysyms.end());
  o.env["DISPLAY"] = display_;
  o.headless = false;
  o.timeoutSeconds = 120;
  const kttest::RunResult r = kttest::run(xdotool, o);
  if (r.status != 0) error = "xdotool: " + r.err;
  return r.status == 0;
}

// Asks the program to close as a window manager would, instead of killing it, so it can still
// write its state. The call does not wait for the end; use Child::waitExit for that.
void XSession::requestClose(unsigned long window) {
  Display* d = dpy(x_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib take the data from the longs in data.l, even where a long has 64 bits.
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // so this works without a window manager too.
  XSendEvent(d, window, False, NoEventMask, &e);
  XSync(d, False);
}

bool XSession::waitForPicture(unsigned long window, const kttest::Screen& want, milliseconds timeout,
                              std::string& why) {
  const bool same = pollUntil(
      [&] {
        // Each try takes a new screenshot, and why keeps the reason of the latest failure, whether
        // the picture could not be unscaled or its pixels differ.
        const Unscaled u = unscale(screenshot(window));
        if (!u.ok) {
          why = u.why;
          return false;
        }
        const Difference diff = compareScreens(u.screen, want);
        if (diff.count == 0) return true;
        why = std::to_string(diff.count) + " pixels differ, the first: " + diff.first;
        return false;
      },
      timeout);
  // An earlier try may have left its reason behind.
  if (same) why.clear();
  return same;
}

// --- key names ----------------------------------------------------------------------

std::vector<std::string> xdotoolKeys(const std::string& script) {
  // clang-format off
  static const std::map<std::string, std::string> kNames = {
      {"Enter", "Return"}, {"Esc", "Escape"},    {"Tab", "Tab"},    {"Backspace", "BackSpace"},
      {"Space", "space"},  {"PgUp", "Prior"},    {"PgDn", "Next"},  {"Ins", "Insert"},
      {"Del", "Delete"},   {";", "semicolon"},   {"<", "less"},     {"?", "question"},
      {">", "greater"},    {"=", "equal"},       {".", "period"},   {",", "comma"},
  };
  // clang-format on
  std::vector<std::string> out;
  // Whitespace separates the tokens, so the space key has to be written as Space.
  std::istringstream in(script);
  for (std::string token; in >> token;) {
    int count = 1;
    // A trailing count repeats a key: "Left*3" becomes three Lefts and "Left*0" none. A lone "*",
    // or a star without only digits after it, stays part of the key's name.
    const size_t star = token.rfind('*');
    if (star != std::string::npos && star > 0 && star + 1 < token.size() &&
        token.find_first_not_of("0123456789", star + 1) == std::string::npos) {
      count = std::stoi(token.substr(star + 1));
      token.resize(star);
    }
    std::string sym = token;
    // Names that are not in the table, such as F11, Left or a single letter, go to xdotool
    // unchanged.
    if (const auto it = kNames.find(token); it != kNames.end()) sym = it->second;
    for (int i = 0; i < count; ++i) out.push_back(sym);
  }
  return out;
}

}  // namespace e2e
