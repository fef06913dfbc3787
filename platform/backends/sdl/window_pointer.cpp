/*
 * Turns SDL mouse events into pointer events in screen pixels and decides when the cursor shows.
 * Motion and button events go through take, which restarts the rest timer and shows the cursor
 * even when it then returns false. One press is followed at a time, through held_ and button_.
 */
#include "platform/backends/sdl/window_pointer.h"

#include "platform/backends/sdl/sdl_library.h"

namespace kt {

void WindowPointer::opened(int64_t now) {
  held_ = false;
  // Set to false first, because show returns early when the state is unchanged and SDL would not
  // be told.
  shown_ = false;
  movedAt_ = now;
  show(true);
}

void WindowPointer::show(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void WindowPointer::hideIfResting(int64_t now) {
  if (shown_ && now - movedAt_ >= kRestNs) show(false);
}

bool WindowPointer::take(const SDL_Event& e, SDL_Window* window, const ScreenPlacement& placed, int64_t now,
                         PointerEvent& out) {
  int x = 0, y = 0;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      movedAt_ = now;
      show(true);
      if (!held_) return false;
      out.action = PointerAction::kMove;
      x = e.motion.x;
      y = e.motion.y;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      movedAt_ = now;
      show(true);
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT) return false;
      const PointerButton b = e.button.button == SDL_BUTTON_LEFT ? PointerButton::kPrimary : PointerButton::kSecondary;
      // Drops a second press while one is held, a release with none held, and the release of a
      // button other than the held one.
      if (down == held_ || (!down && b != button_)) return false;
      held_ = down;
      button_ = b;
      out.action = down ? PointerAction::kDown : PointerAction::kUp;
      x = e.button.x;
      y = e.button.y;
      break;
    }
    default: return false;
  }
  // A move carries the button of the press it belongs to.
  out.button = button_;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // Before the first present the screen stands as the first present will put it.
  const ScreenPlacement p = placed.outW > 0 ? placed : ScreenPlacement{integerRect(w, h), w, h};
  const ScreenPoint at = screenPointAt(p, w, h, x, y);
  out.x = static_cast<int16_t>(at.x);
  out.y = static_cast<int16_t>(at.y);
  return true;
}

}  // namespace kt
