/*
 * Draws the 640x480 framebuffer into a window's own surface, rewriting only what changed since the
 * last time. present takes the surface, remaps the sixteen colours when it is a different one,
 * then tries presentSharp, which scales through an intermediate surface, and otherwise draws at a
 * whole-number scale itself. Both paths use drawBand, which also copies the drawn pixels into
 * shown_, the record that the next dirtyBand is measured against. While fullRedraw_ is set that
 * record is not relied on and the whole screen is drawn.
 */
#include "platform/backends/window_present.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/backends/window_scale.h"
#include "platform/ega_palette.h"

namespace kt {

WindowPresenter::~WindowPresenter() {
  if (prescaled_) SDL_FreeSurface(prescaled_);
}

void WindowPresenter::reset() {
  // The window surface is only forgotten, since SDL owns it along with the window; the
  // intermediate one belongs to this class and is freed.
  surface_ = nullptr;
  fullRedraw_ = true;
  if (prescaled_) SDL_FreeSurface(prescaled_);
  prescaled_ = nullptr;
  prescale_ = 0;
}

void WindowPresenter::drawBand(SDL_Surface* target, int scale, int ox, int oy, const DirtyBand& band,
                               const ScreenPixels& fb, int rect[4]) {
  const int r0 = band.top, r1 = band.bottom, c0 = band.left, c1 = band.right;
  const int w = target->w, h = target->h;
  const int bpp = target->format->BytesPerPixel;
  const int bandW = (c1 - c0 + 1) * scale;
  row_.resize(static_cast<size_t>(bandW));
  // The visible part of the band's scaled columns (all of it unless the target is smaller than the screen).
  const int dx0 = ox + c0 * scale;
  // A 500-wide window puts the 640-wide picture at ox = -70, so a full band at scale 1 shows
  // columns 70 up to 570, and the copies below stay inside the surface's rows.
  const int vis0 = std::max(0, -dx0), vis1 = std::min(bandW, w - dx0);

  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  for (int y = r0; y <= r1; ++y) {
    uint32_t* out = row_.data();
    for (int x = c0; x <= c1; ++x) {
      const uint32_t c = colors_[fb[y][x] & 15];
      for (int k = 0; k < scale; ++k) *out++ = c;
    }
    // Recorded even when no column of the band is visible, or it would still differ from fb at the
    // next present.
    std::memcpy(shown_[y] + c0, fb[y] + c0, static_cast<size_t>(c1 - c0 + 1));
    if (vis1 <= vis0) continue;
    for (int k = 0; k < scale; ++k) {
      const int dy = oy + y * scale + k;
      if (dy < 0 || dy >= h) continue;
      uint8_t* dst = pixels + static_cast<ptrdiff_t>(dy) * target->pitch + static_cast<ptrdiff_t>(dx0 + vis0) * bpp;
      const uint32_t* src = row_.data() + vis0;
      const int n = vis1 - vis0;
      switch (bpp) {
        case 4: std::memcpy(dst, src, static_cast<size_t>(n) * 4); break;
        case 2: for (int i = 0; i < n; ++i) reinterpret_cast<uint16_t*>(dst)[i] = static_cast<uint16_t>(src[i]); break;
        case 1: for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i]); break;
        default:
          for (int i = 0; i < n; ++i) {
            const uint32_t v = src[i];
            std::memcpy(dst + 3 * i, &v, 3);  // little-endian: the low three bytes
          }
      }
    }
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);

  const int top = std::max(0, oy + r0 * scale), bottom = std::min(h, oy + (r1 + 1) * scale);
  rect[0] = dx0 + vis0;
  rect[1] = top;
  rect[2] = std::max(0, vis1 - vis0);
  rect[3] = std::max(0, bottom - top);
}

void WindowPresenter::present(SDL_Window* window, const ScreenPixels& fb) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (!s) return;
  // A rebuilt surface can reuse the old address, so the size is compared too; the mapped colours
  // hold for one pixel format only.
  if (s != surface_ || s->w != surfaceW_ || s->h != surfaceH_) {
    surface_ = s;
    surfaceW_ = s->w;
    surfaceH_ = s->h;
    for (int i = 0; i < 16; ++i) colors_[i] = SDL_MapRGB(s->format, kEgaPalette[i][0], kEgaPalette[i][1], kEgaPalette[i][2]);
    fullRedraw_ = true;
  }
  if (sharp_ && presentSharp(window, s, fb)) return;

  // Only the band that changed, so a moving cursor costs a few rows.
  const DirtyBand band = fullRedraw_ ? kWholeScreen : dirtyBand(fb, shown_);
  if (band.empty()) return;
  const int w = s->w, h = s->h;
  // A 1600x1000 window gives min(2, 2) = 2 with margins ox = 160 and oy = 20; one smaller than the
  // screen keeps scale 1, and the offsets go negative.
  const int scale = std::max(1, std::min(w / raster::kWidth, h / raster::kHeight));
  const int ox = (w - scale * raster::kWidth) / 2, oy = (h - scale * raster::kHeight) / 2;
  if (fullRedraw_) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  int drawn[4];
  drawBand(s, scale, ox, oy, band, fb, drawn);

  if (fullRedraw_) {
    SDL_UpdateWindowSurface(window);
    fullRedraw_ = false;
  } else {
    const SDL_Rect r{drawn[0], drawn[1], drawn[2], drawn[3]};
    // The rectangle is empty when the band lies outside a small window.
    if (r.w > 0 && r.h > 0) SDL_UpdateWindowSurfaceRects(window, &r, 1);
  }
}

// False when the surface can't take it (smooth scaling needs 32-bit
// pixels); then the picture is scaled by whole numbers.
bool WindowPresenter::presentSharp(SDL_Window* window, SDL_Surface* s, const ScreenPixels& fb) {
  if (s->format->BytesPerPixel != 4) return false;
  const ScaleRect target = aspectRect(s->w, s->h);
  // True with nothing drawn: there is no room for either kind of picture, and fullRedraw_ stays as
  // it was.
  if (target.w <= 0 || target.h <= 0) return true;
  const int k = sharpPrescale(target);
  if (!prescaled_ || prescale_ != k || prescaled_->format->format != s->format->format) {
    if (prescaled_) SDL_FreeSurface(prescaled_);
    prescaled_ = SDL_CreateRGBSurfaceWithFormat(0, k * raster::kWidth, k * raster::kHeight, 32, s->format->format);
    prescale_ = prescaled_ ? k : 0;
    if (!prescaled_) return false;
    // The new surface holds none of the picture yet, whatever shown_ records.
    fullRedraw_ = true;
  }
  const DirtyBand band = fullRedraw_ ? kWholeScreen : dirtyBand(fb, shown_);
  if (band.empty()) return true;
  int drawn[4];
  drawBand(prescaled_, k, 0, 0, band, fb, drawn);
  // The smooth step redoes the whole rectangle: a band's edges would blend
  // differently from the whole picture's.
  if (fullRedraw_) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  SDL_Rect dst{target.x, target.y, target.w, target.h};
  if (SDL_SoftStretchLinear(prescaled_, nullptr, s, &dst) != 0) {
    sharp_ = false;  // for good: the whole-number picture from now on
    // drawBand has already copied the change into shown_, so without this present would find an
    // empty band and draw nothing.
    fullRedraw_ = true;
    return false;
  }
  if (fullRedraw_) {
    SDL_UpdateWindowSurface(window);
    fullRedraw_ = false;
  } else {
    SDL_UpdateWindowSurfaceRects(window, &dst, 1);
  }
  return true;
}

}  // namespace kt
