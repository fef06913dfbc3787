// The mouse over the window, and touch, which SDL hands over as the mouse:
// presses, moves while pressed and releases as the platform's pointer events
// in screen pixels, and the pointer's picture, shown while the mouse is used
// and hidden while keys are typed or it rests.
#pragma once
#include <cstdint>

#include "platform/backends/sdl/window_scale.h"
#include "platform/platform.h"

struct SDL_Window;
union SDL_Event;

namespace kt {

class WindowPointer {
 public:
  static constexpr int64_t kRestNs = 2'000'000'000;  // the pointer hides after resting this long

  // A new window: no button is held, and the pointer shows until it rests.
  void opened(int64_t now);
  // The pointer event that e is, in the screen's pixels where placed puts
  // the screen; false for any other event, and for buttons the programs
  // give no meaning (the middle one, a second while one is held).
  bool take(const SDL_Event& e, SDL_Window* window, const ScreenPlacement& placed, int64_t now, PointerEvent& out);
  // A key: the pointer hides until the mouse moves.
  void typed() { show(false); }
  // Hidden whatever comes (the window entering full screen, or closing: shown).
  void show(bool shown);
  // Hides a pointer that has rested kRestNs; when that is next due, or -1.
  void hideIfResting(int64_t now);
  int64_t hideDue() const { return shown_ ? movedAt_ + kRestNs : -1; }

 private:
  bool shown_ = true;
  int64_t movedAt_ = 0;
  bool held_ = false;
  PointerButton button_ = PointerButton::kPrimary;
};

}  // namespace kt
