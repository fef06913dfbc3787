// libX11, the library SDL opens for its own X11 video, for the few calls the
// window backend makes itself where SDL has no word for them: Xlib's error
// handlers, the title's WM_NAME, whether the window is still there.
#pragma once
#include <string>

struct SDL_Window;

namespace kt {

// The libX11 function of that name; nullptr on a build without Xlib's
// headers or a machine without the library.
void* x11Function(const char* name);
template <class F>
F* x11Function(const char* name) {
  return reinterpret_cast<F*>(x11Function(name));
}

// The X connection (a Display*) and window that an SDL window is shown
// through; false when it is not an X11 window.
bool xWindowOf(SDL_Window* window, void*& display, unsigned long& xWindow);

// Sets the X window's WM_NAME to the title (UTF-8) as X clients read it:
// STRING where its characters are Latin-1, else COMPOUND_TEXT (converted in
// the locale in force, which must be a UTF-8 one), else UTF8_STRING.
// Nothing for a window that is not on X11.
void setXWindowName(SDL_Window* window, const std::string& title);

}  // namespace kt
