// The window's picture, drawn into the window's own surface. Integer
// scaling: the framebuffer enlarged by the largest whole number that fits,
// centred on black. Sharp scaling: as if enlarged by a whole number first
// and then smoothly to the largest 4:3 rectangle that fits. Either way only
// what changed since the last present is drawn and handed to the window
// system: the rectangles of the dirty region, and within them, for integer
// scaling, only the runs of pixels that differ.
#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <vector>

#include "platform/backends/sdl/window_renderer.h"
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
  // Draws through SDL's renderer from now on (see window_renderer.h);
  // false when there is none to be had, and the surface stays.
  bool openRenderer(SDL_Window* window);
  // A new window, or none: nothing of the old one is known. Called before
  // the window is destroyed.
  void reset();
  // Where the last present put the screen; all zero before the first.
  const ScreenPlacement& placement() const { return placement_; }

 private:
  // Draws the rectangle r of fb into target, enlarged by scale with the
  // screen's top-left corner at (ox, oy): every run of it when all is set,
  // else only the runs that differ from what is shown, which are then noted
  // as shown. Returns the part of the target it covers, clipped.
  SDL_Rect drawScaled(SDL_Surface* target, int scale, int ox, int oy, const DirtyBand& r, const ScreenPixels& fb,
                      bool all);
  bool presentSharp(SDL_Window* window, SDL_Surface* s, const ScreenPixels& fb);
  // The output pixels of sharp scaling that read r, redrawn.
  SDL_Rect drawSharp(SDL_Surface* s, const ScaleRect& target, const DirtyBand& r, const ScreenPixels& fb);
  // What was drawn, handed to the window system.
  void show(SDL_Window* window);

  bool sharp_ = false;
  ScreenPlacement placement_;
  WindowRenderer renderer_;         // when the user named one
  SDL_Surface* surface_ = nullptr;  // the window surface the colours were mapped for
  int surfaceW_ = 0, surfaceH_ = 0;
  uint32_t colors_[16] = {};
  std::vector<uint32_t> row_;  // a scaled span in 32 bits, for targets of other sizes or cut off
  ScreenPixels shown_ = {};    // what the window shows
  bool fullRedraw_ = true;
  std::vector<DirtyBand> region_;  // what changed, for this present
  std::vector<SDL_Rect> drawn_;    // the window's rectangles drawn in this present
  // Sharp scaling's sampling, for an output rectangle of that size.
  std::vector<SharpTap> columns_, rows_;
  int tapsW_ = 0, tapsH_ = 0;
  std::vector<uint32_t> acrossRows_;  // framebuffer rows scaled across the output's width
};

}  // namespace kt
