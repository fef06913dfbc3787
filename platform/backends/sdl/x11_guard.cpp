// The window backend's guards on Xlib's error handling.
#include "platform/backends/sdl/x11_guard.h"

#include "platform/backends/sdl/sdl_library.h"

#include <cstdio>

#include "platform/platform.h"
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

// SDL 2.26 ends its wait for events by sending the window a client message
// over a second X connection. When the key that ends the program came in
// during such a wait, the message can reach the server after the window has
// been destroyed; the server's BadWindow answer comes up when SDL closes that
// connection, and Xlib's default handler then ends the program with status 1
// (or a crash in the exit handlers) instead of the program's own status.
// That one error is harmless and swallowed; all others go on as before.
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
XErrorHandlerFn g_previousXErrorHandler = nullptr;

int passOverLateWakeup(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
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
  void* x11 = SDL_LoadObject("libX11.so.6");  // the one SDL loads itself; kept loaded
  if (!x11) return;
  using SetHandler = XErrorHandlerFn (*)(XErrorHandlerFn);
  if (auto set = reinterpret_cast<SetHandler>(SDL_LoadFunction(x11, "XSetErrorHandler")))
    g_previousXErrorHandler = set(passOverLateWakeup);
  using IOHandlerFn = int (*)(Display*);
  using SetIOHandler = IOHandlerFn (*)(IOHandlerFn);
  if (auto set = reinterpret_cast<SetIOHandler>(SDL_LoadFunction(x11, "XSetIOErrorHandler"))) set(displayLost);
}

bool xDisplayLost() { return g_displayLost; }
#else
void guardXErrors(const char*) {}
bool xDisplayLost() { return false; }
#endif

}  // namespace kt
