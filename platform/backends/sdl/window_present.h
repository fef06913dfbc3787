// The window's picture, drawn into the window's own surface. Integer
// scaling: the framebuffer enlarged by the largest whole number that fits,
// centred on black, and only the band that changed since the last present
// is drawn and handed to the window system. Sharp scaling: as if enlarged by
// a whole number first and then smoothly to the largest 4:3 rectangle that
// fits; only the output pixels that read the changed band are redrawn.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backends/sdl/window_scale.h"
#include "platform/backends/shared/dirty_band.h"

struct SDL_Window;
struct SDL_Surface;

namespace kt {

class WindowPresenter {
 public:
  void setSharp(bool sharp) {
    sharp_ = sharp;
    fullRedraw_ = true;
  }
  // Shows fb in the window. Does nothing while the window has no surface
  // (minimised, or being rebuilt: a size event follows).
  void present(SDL_Window* window, const ScreenPixels& fb);
  // The next present draws everything (the window was exposed or resized).
  void invalidate() { fullRedraw_ = true; }
  // A new window: nothing of the old surface is known.
  void reset();

 private:
  // Draws the band of fb into target, enlarged by scale with its top-left
  // corner at (ox, oy), and notes it as shown; clipped to the target.
  // Returns the rectangle of the target drawn, as x, y, w, h.
  void drawBand(SDL_Surface* target, int scale, int ox, int oy, const DirtyBand& band, const ScreenPixels& fb,
                int rect[4]);
  bool presentSharp(SDL_Window* window, SDL_Surface* s, const ScreenPixels& fb);

  bool sharp_ = false;
  SDL_Surface* surface_ = nullptr;  // the window surface the colours were mapped for
  int surfaceW_ = 0, surfaceH_ = 0;
  uint32_t colors_[16] = {};
  std::vector<uint32_t> row_;  // one scaled row in the surface's pixel format
  ScreenPixels shown_ = {};    // what the window shows
  bool fullRedraw_ = true;
  // Sharp scaling's sampling, for an output rectangle of that size.
  std::vector<SharpTap> columns_, rows_;
  int tapsW_ = 0, tapsH_ = 0;
  std::vector<uint32_t> acrossRows_;  // each framebuffer row scaled across the output's width
};

}  // namespace kt
