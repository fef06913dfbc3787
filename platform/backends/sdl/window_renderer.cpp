/*
 * Draws the framebuffer through SDL's renderer, for when a render driver is named by hint. After
 * open, each present brings the changed rows up to date in a streaming texture, then redraws the
 * whole window from it. Sharp scaling goes by way of a second texture, enlarged by a whole number
 * and then stretched smoothly; otherwise the first texture is copied at a whole-number scale.
 */
#include "platform/backends/sdl/window_renderer.h"

#include "platform/backends/sdl/sdl_library.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "platform/backends/sdl/window_scale.h"
#include "platform/raster/ega_palette.h"

namespace kt {

bool WindowRenderer::wanted() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  return driver && *driver;
}

// Only the first six letters are compared, so opengles2 gets the OpenGL window flag as well.
uint32_t WindowRenderer::windowFlags() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  // SDL takes the name in any case: OpenGL too.
  return driver && strncasecmp(driver, "opengl", 6) == 0 ? SDL_WINDOW_OPENGL : 0;
}

bool WindowRenderer::open(SDL_Window* window, bool sharp) {
  close();
  sharp_ = sharp;
  renderer_ = SDL_CreateRenderer(window, -1, 0);
  if (!renderer_) return false;
  screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, raster::kWidth,
                              raster::kHeight);
  // Sharp scaling draws into a texture, so a renderer without target support is refused; close
  // leaves nothing half open.
  if (!screen_ || (sharp_ && !SDL_RenderTargetSupported(renderer_))) {
    close();
    return false;
  }
  SDL_SetTextureScaleMode(screen_, SDL_ScaleModeNearest);
  rgb_.assign(static_cast<size_t>(raster::kWidth) * raster::kHeight, 0);
  for (int i = 0; i < 16; ++i)
    colors_[i] = 0xFF000000u | kEgaPalette[i][0] << 16 | kEgaPalette[i][1] << 8 | kEgaPalette[i][2];
  return true;
}

void WindowRenderer::close() {
  // Textures go before the renderer that owns them, and the cleared pointers make a second close
  // harmless.
  if (big_) SDL_DestroyTexture(big_);
  if (screen_) SDL_DestroyTexture(screen_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  big_ = screen_ = nullptr;
  renderer_ = nullptr;
  bigScale_ = 0;
}

// The texture of the whole-number enlargement by k, made when k changes.
bool WindowRenderer::enlargement(int k) {
  if (k == bigScale_ && big_) return true;
  if (big_) SDL_DestroyTexture(big_);
  big_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, k * raster::kWidth,
                           k * raster::kHeight);
  // Zero after a failure, so the next sharp present tries again.
  bigScale_ = big_ ? k : 0;
  if (big_) SDL_SetTextureScaleMode(big_, SDL_ScaleModeLinear);
  return big_ != nullptr;
}

ScreenPlacement WindowRenderer::present(const ScreenPixels& fb, ScreenPixels& shown, bool all) {
  changedRegion(fb, shown, all, region_);
  // The colours of the runs that changed, then the rows that hold them handed to the texture at once.
  const DirtyBand rows = copyChangedRuns(fb, shown, region_, all, colors_, rgb_.data());
  if (!rows.empty()) {
    // The band's bottom row is included: rows 10 to 12 give a height of 3.
    const SDL_Rect r{0, rows.top, raster::kWidth, rows.bottom - rows.top + 1};
    SDL_UpdateTexture(screen_, &r, &rgb_[static_cast<size_t>(rows.top) * raster::kWidth], raster::kWidth * 4);
  }

  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // The back buffer's content is undefined after a present, so every frame is cleared and copied
  // whole, even when no row changed.
  SDL_RenderClear(renderer_);
  ScreenPlacement placed{aspectRect(w, h), w, h};
  if (sharp_ && enlargement(sharpPrescale(placed.screen))) {
    SDL_SetRenderTarget(renderer_, big_);
    SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
    // Back to the window as target, or the stretched copy would not reach it.
    SDL_SetRenderTarget(renderer_, nullptr);
    const ScaleRect& r = placed.screen;
    const SDL_Rect out{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, big_, nullptr, &out);
  } else {
    // Also taken when sharp scaling could not get its texture; the placement is replaced to match
    // what is drawn.
    placed.screen = integerRect(w, h);
    const ScaleRect& r = placed.screen;
    const SDL_Rect out{r.x, r.y, r.w, r.h};
    SDL_RenderCopy(renderer_, screen_, nullptr, &out);
  }
  SDL_RenderPresent(renderer_);
  return placed;
}

}  // namespace kt
