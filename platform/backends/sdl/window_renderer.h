// The window's picture through one of SDL's renderers, for a user who
// names one (SDL_RENDER_DRIVER=opengl, for a GPU): the framebuffer in a
// streaming texture, of which only the changed rows are updated, and the
// enlargement left to the renderer. Integer scaling takes the nearest
// texel; sharp scaling enlarges by a whole number into a texture first and
// then smoothly into the largest 4:3 rectangle. Without a GPU (Xvfb, a
// software GL) this costs far more than the window surface, which is the
// default.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/backends/sdl/window_scale.h"
#include "platform/backends/shared/dirty_band.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace kt {

class WindowRenderer {
 public:
  ~WindowRenderer() { close(); }
  // Whether the user named a renderer.
  static bool wanted();
  // What the window is made with for the renderer asked for: a GL renderer
  // given a window made without SDL_WINDOW_OPENGL destroys it and makes
  // another, which a user sees flicker and a window manager places again.
  static uint32_t windowFlags();
  // False when the renderer can't be had; then the window surface is used.
  bool open(SDL_Window* window, bool sharp);
  void close();
  bool isOpen() const { return renderer_ != nullptr; }
  // Shows fb; shown is what the texture holds, brought up to date (all of it
  // when all is set). Returns where the screen went.
  ScreenPlacement present(const ScreenPixels& fb, ScreenPixels& shown, bool all);

 private:
  bool enlargement(int k);

  bool sharp_ = false;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* screen_ = nullptr;  // the framebuffer's colours, 640x480
  SDL_Texture* big_ = nullptr;     // sharp scaling's whole-number enlargement
  int bigScale_ = 0;
  std::vector<uint32_t> rgb_;  // the texture's pixels, kept here
  std::vector<DirtyBand> region_;
  uint32_t colors_[16] = {};
};

}  // namespace kt
