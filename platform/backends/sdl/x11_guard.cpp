// The window backend's guards on Xlib's error handling.
#include "platform/backends/sdl/x11_guard.h"

#include <cstdio>

#include "platform/backends/sdl/x11_library.h"
#include "platform/seam/backend.h"

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#undef None
#define KT_HAVE_XLIB 1
#endif

namespace kt {

#ifdef KT_HAVE_XLIB
namespace {

using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
XErrorHandlerFn g_previousXErrorHandler = nullptr;

Display* g_display = nullptr;  // SDL's connection, which the watched window is on
Window g_window = 0;           // the watched window; 0 for none
bool g_windowGone = false;

// SDL 2.26 ends its wait for events by sending the window a client message
// over a second X connection. When the key that ends the program came in
// during such a wait, the message can reach the server after the window has
// been destroyed; the server's BadWindow answer comes up when SDL closes that
// connection, and Xlib's default handler then ends the program with status 1
// (or a crash in the exit handlers) instead of the program's own status.
// That error is harmless and swallowed. So are the errors of a window that
// was destroyed under the program, and after it those of anything that still
// refers to it: the backend sees the window is gone and ends the program as
// a closed window does. All others go on as before.
int passOverHarmless(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  const bool ours = g_window != 0 && e->resourceid == g_window;
  if (g_windowGone || (ours && (e->error_code == BadWindow || e->error_code == BadDrawable))) {
    g_windowGone = true;
    return 0;
  }
  return g_previousXErrorHandler ? g_previousXErrorHandler(display, e) : 0;
}

// A lost connection to the X server (it ended, or the session did) ends the
// program with status 1 at once. Xlib's own answer, exit() from inside the
// failed call, ran the program's exit handlers into SDL_Quit, which spun on
// the dead connection for good.
bool g_displayLost = false;
const char* g_displayUser = "ktsuite";

[[noreturn]] int displayLost(Display*) {
  g_displayLost = true;
  std::fprintf(stderr, "%s: the connection to the display was lost\n", g_displayUser);
  endFromBackend(1);
}

}  // namespace

void guardXErrors(const char* programName) {
  static bool guarded = false;
  if (guarded) return;
  guarded = true;
  g_displayUser = programName;
  if (auto set = x11Function<XErrorHandlerFn(XErrorHandlerFn)>("XSetErrorHandler"))
    g_previousXErrorHandler = set(passOverHarmless);
  using IOHandlerFn = int (*)(Display*);
  if (auto set = x11Function<IOHandlerFn(IOHandlerFn)>("XSetIOErrorHandler")) set(displayLost);
}

bool xDisplayLost() { return g_displayLost; }

void watchXWindow(SDL_Window* window) {
  void* display = nullptr;
  unsigned long xWindow = 0;
  // A window that went stays gone until another opens: the errors of its
  // end come in until SDL's connection closes.
  if (window) g_windowGone = false;
  g_window = window && xWindowOf(window, display, xWindow) ? xWindow : 0;
  g_display = static_cast<Display*>(display);
}

bool xWindowThere() {
  static const auto attributes = x11Function<Status(Display*, Window, XWindowAttributes*)>("XGetWindowAttributes");
  XWindowAttributes a;
  if (g_window && !g_windowGone && attributes && !attributes(g_display, g_window, &a)) g_windowGone = true;
  return !g_windowGone;
}

bool xWindowGone() { return g_windowGone; }
#else
void guardXErrors(const char*) {}
bool xDisplayLost() { return false; }
void watchXWindow(SDL_Window*) {}
bool xWindowThere() { return true; }
bool xWindowGone() { return false; }
#endif

}  // namespace kt
