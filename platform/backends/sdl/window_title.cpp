#include "platform/backends/sdl/window_title.h"

#include "platform/backends/sdl/sdl_library.h"
#include "platform/backends/sdl/x11_library.h"

#include <clocale>

#include "platform/backends/shared/monotonic_clock.h"

namespace kt {

namespace {

constexpr int64_t kMessageNs = 4'000'000'000;  // how long a message stays in the title

// Xlib converts the title for the window manager through the C library's
// locale, and the programs run in the "C" locale, where a dash or a
// folder's accented letter would not pass: UTF-8 for the calls alone. SDL
// then sets _NET_WM_NAME, which desktops read, and WM_NAME in the locale's
// own encoding, which no X client knows: that one is set again as they
// read it (xdotool, older window managers).
void setTitle(SDL_Window* window, const std::string& title) {
  const char* current = setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  const bool switched = setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  SDL_SetWindowTitle(window, title.c_str());
  setXWindowName(window, title);
  if (switched) setlocale(LC_CTYPE, saved.c_str());
}

}  // namespace

std::string WindowTitle::plain() const {
  if (document_.empty()) return name_;
  return name_ + " \u2014 " + (unsaved_ ? "*" : "") + document_;
}

void WindowTitle::show(SDL_Window* window, const std::string& message) {
  if (!window) return;
  message_ = message;
  setTitle(window, plain() + " \u2014 " + message);
  until_ = monotonicNs() + kMessageNs;
}

void WindowTitle::setDocument(SDL_Window* window, const std::string& document, bool unsaved) {
  document_ = document;
  unsaved_ = unsaved;
  if (!window) return;
  // A message being shown stays for the rest of its time.
  setTitle(window, until_ >= 0 ? plain() + " \u2014 " + message_ : plain());
}

void WindowTitle::restoreIfDue(SDL_Window* window, int64_t now) {
  if (until_ < 0 || now < until_) return;
  until_ = -1;
  if (window) setTitle(window, plain());
}

}  // namespace kt
