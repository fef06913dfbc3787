/*
 * Reaches Xlib by looking its functions up by name at run time, so the program starts without
 * libX11. setXWindowName first gets the connection and window from xWindowOf, then its calls from
 * x11Function, and leaves the title alone if one of these is not to be had. Without Xlib's headers
 * at build time, stubs give the same answers as a machine without the library.
 */
#include "platform/backends/sdl/x11_library.h"

#include "platform/backends/sdl/sdl_library.h"

#if __has_include(<X11/Xlib.h>)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>

#include "platform/backends/sdl/shared_library.h"
#define KT_HAVE_XLIB 1
#endif

namespace kt {

#ifdef KT_HAVE_XLIB
void* x11Function(const char* name) {
  static void* const x11 = SDL_LoadObject("libX11.so.6");  // the one SDL loads itself; kept loaded
  return x11 ? SDL_LoadFunction(x11, name) : nullptr;
}

bool xWindowOf(SDL_Window* window, void*& display, unsigned long& xWindow) {
  // Bound here, not in sdl_library.h's lists: its header, SDL_syswm.h,
  // brings Xlib's macros (None, Status, ...) into whoever includes it.
  static decltype(&::SDL_GetWindowWMInfo) windowInfo = [] {
    // Runs on the first call only; a failed lookup stays nullptr, and xWindowOf then returns false
    // from there on.
    std::string error;
    decltype(&::SDL_GetWindowWMInfo) f = nullptr;
    if (void* sdl = openSharedLibrary("libSDL2-2.0.so.0", error))
      bindSharedFunction(sdl, "SDL_GetWindowWMInfo", f, error);
    return f;
  }();
  SDL_SysWMinfo info;
  // SDL reads the version to learn which layout of the struct the caller has, so it must be filled
  // in before the call.
  SDL_VERSION(&info.version);
  // The subsystem is checked before info.x11 is read, as info is a union; on false, display and
  // xWindow are left as they were.
  if (!window || !windowInfo || !windowInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xWindow = info.info.x11.window;
  return true;
}

void setXWindowName(SDL_Window* window, const std::string& title) {
  void* display = nullptr;
  unsigned long xWindow = 0;
  if (!xWindowOf(window, display, xWindow)) return;
  Display* d = static_cast<Display*>(display);
  static const auto toText = x11Function<decltype(Xutf8TextListToTextProperty)>("Xutf8TextListToTextProperty");
  static const auto setText = x11Function<decltype(XSetTextProperty)>("XSetTextProperty");
  static const auto release = x11Function<decltype(XFree)>("XFree");
  static const auto atom = x11Function<decltype(XInternAtom)>("XInternAtom");
  static const auto change = x11Function<decltype(XChangeProperty)>("XChangeProperty");
  if (!toText || !setText || !release || !atom || !change) return;
  char* text = const_cast<char*>(title.c_str());
  XTextProperty property{};
  // Success (0) means fully converted, a positive result counts the characters that could not be,
  // and a negative one is an error such as an unsupported locale.
  const int unconverted = toText(d, &text, 1, XStdICCTextStyle, &property);
  if (unconverted == Success) setText(d, xWindow, &property, XA_WM_NAME);
  // A partial conversion has allocated its text too, so it is released here although it wasn't
  // used.
  if (unconverted >= 0 && property.value) release(property.value);
  if (unconverted != Success) {
    // Format 8 means plain bytes, so the length is title.size() in bytes, not in characters.
    change(d, xWindow, XA_WM_NAME, atom(d, "UTF8_STRING", False), 8, PropModeReplace,
           reinterpret_cast<const unsigned char*>(title.data()), static_cast<int>(title.size()));
  }
}
#else
void* x11Function(const char*) { return nullptr; }
bool xWindowOf(SDL_Window*, void*&, unsigned long&) { return false; }
void setXWindowName(SDL_Window*, const std::string&) {}
#endif

}  // namespace kt
