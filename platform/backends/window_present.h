// The window's picture: the framebuffer scaled by a whole number, centred on
// black, drawn into the window's own surface. Only the band that changed
// since the last present is drawn and handed to the window system.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/dirty_band.h"

struct SDL_Window;
struct SDL_Surface;

namespace kt {

class WindowPresenter {
 public:
  // Shows fb in the window. Does nothing while the window has no surface
  // (minimised, or being rebuilt: a size event follows).
  void present(SDL_Window* window, const ScreenPixels& fb);
  // The next present draws everything (the window was exposed or resized).
  void invalidate() { fullRedraw_ = true; }
  // A new window: nothing of the old surface is known.
  void reset() {
    surface_ = nullptr;
    fullRedraw_ = true;
  }

 private:
  SDL_Surface* surface_ = nullptr;  // the window surface the colours were mapped for
  int surfaceW_ = 0, surfaceH_ = 0;
  uint32_t colors_[16] = {};
  std::vector<uint32_t> row_;  // one scaled row in the surface's pixel format
  ScreenPixels shown_ = {};    // what the window shows
  bool fullRedraw_ = true;
};

}  // namespace kt
