#include "platform/backends/window_present.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/ega_palette.h"

namespace kt {

void WindowPresenter::present(SDL_Window* window, const ScreenPixels& fb) {
  SDL_Surface* s = SDL_GetWindowSurface(window);
  if (!s) return;
  if (s != surface_ || s->w != surfaceW_ || s->h != surfaceH_) {
    surface_ = s;
    surfaceW_ = s->w;
    surfaceH_ = s->h;
    for (int i = 0; i < 16; ++i) colors_[i] = SDL_MapRGB(s->format, kEgaPalette[i][0], kEgaPalette[i][1], kEgaPalette[i][2]);
    fullRedraw_ = true;
  }

  // Only the band that changed, so a moving cursor costs a few rows.
  const DirtyBand band = fullRedraw_ ? kWholeScreen : dirtyBand(fb, shown_);
  if (band.empty()) return;
  const int r0 = band.top, r1 = band.bottom, c0 = band.left, c1 = band.right;

  const int w = s->w, h = s->h;
  const int scale = std::max(1, std::min(w / raster::kWidth, h / raster::kHeight));
  const int ox = (w - scale * raster::kWidth) / 2, oy = (h - scale * raster::kHeight) / 2;
  const int bpp = s->format->BytesPerPixel;
  const int bandW = (c1 - c0 + 1) * scale;
  row_.resize(static_cast<size_t>(bandW));
  // The visible part of the band's scaled columns (all of it unless the window is smaller than the screen).
  const int dx0 = ox + c0 * scale;
  const int vis0 = std::max(0, -dx0), vis1 = std::min(bandW, w - dx0);

  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  if (fullRedraw_) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  auto* pixels = static_cast<uint8_t*>(s->pixels);
  for (int y = r0; y <= r1; ++y) {
    uint32_t* out = row_.data();
    for (int x = c0; x <= c1; ++x) {
      const uint32_t c = colors_[fb[y][x] & 15];
      for (int k = 0; k < scale; ++k) *out++ = c;
    }
    if (vis1 <= vis0) continue;
    for (int k = 0; k < scale; ++k) {
      const int dy = oy + y * scale + k;
      if (dy < 0 || dy >= h) continue;
      uint8_t* dst = pixels + static_cast<ptrdiff_t>(dy) * s->pitch + static_cast<ptrdiff_t>(dx0 + vis0) * bpp;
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
    std::memcpy(shown_[y] + c0, fb[y] + c0, static_cast<size_t>(c1 - c0 + 1));
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);

  if (fullRedraw_) {
    SDL_UpdateWindowSurface(window);
    fullRedraw_ = false;
  } else {
    SDL_Rect r{dx0 + vis0, oy + r0 * scale, vis1 - vis0, (r1 - r0 + 1) * scale};
    const int top = std::max(0, r.y), bottom = std::min(h, r.y + r.h);
    r.y = top;
    r.h = bottom - top;
    if (r.w > 0 && r.h > 0) SDL_UpdateWindowSurfaceRects(window, &r, 1);
  }
}

}  // namespace kt
