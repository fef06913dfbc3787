#include "platform/backends/sdl/window_present.h"

#include "platform/backends/sdl/sdl_library.h"

#include <algorithm>
#include <cstring>

#include "platform/backends/sdl/window_scale.h"
#include "platform/ega_palette.h"

namespace kt {

void WindowPresenter::reset() {
  surface_ = nullptr;
  fullRedraw_ = true;
  tapsW_ = tapsH_ = 0;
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
  const int vis0 = std::max(0, -dx0), vis1 = std::min(bandW, w - dx0);

  if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  for (int y = r0; y <= r1; ++y) {
    uint32_t* out = row_.data();
    for (int x = c0; x <= c1; ++x) {
      const uint32_t c = colors_[fb[y][x] & 15];
      for (int k = 0; k < scale; ++k) *out++ = c;
    }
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
        case 2:
          for (int i = 0; i < n; ++i) reinterpret_cast<uint16_t*>(dst)[i] = static_cast<uint16_t>(src[i]);
          break;
        case 1:
          for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i]);
          break;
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
  if (s != surface_ || s->w != surfaceW_ || s->h != surfaceH_) {
    surface_ = s;
    surfaceW_ = s->w;
    surfaceH_ = s->h;
    for (int i = 0; i < 16; ++i)
      colors_[i] = SDL_MapRGB(s->format, kEgaPalette[i][0], kEgaPalette[i][1], kEgaPalette[i][2]);
    fullRedraw_ = true;
  }
  if (sharp_ && presentSharp(window, s, fb)) return;

  // Only the band that changed, so a moving cursor costs a few rows.
  const DirtyBand band = fullRedraw_ ? kWholeScreen : dirtyBand(fb, shown_);
  if (band.empty()) return;
  const int w = s->w, h = s->h;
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
    if (r.w > 0 && r.h > 0) SDL_UpdateWindowSurfaceRects(window, &r, 1);
  }
}

namespace {

// p and q mixed with q's weight w in 256ths, each byte on its own: for
// pixels of four 8-bit channels, in whatever order.
uint32_t mix(uint32_t p, uint32_t q, uint32_t w) {
  const uint32_t evenBytes = (((p & 0x00FF00FF) * (256 - w) + (q & 0x00FF00FF) * w) >> 8) & 0x00FF00FF;
  const uint32_t oddBytes = ((((p >> 8) & 0x00FF00FF) * (256 - w) + ((q >> 8) & 0x00FF00FF) * w) >> 8) & 0x00FF00FF;
  return evenBytes | (oddBytes << 8);
}

}  // namespace

// False when the surface can't take it (the mix is worked out for 8 bits
// a channel in 32-bit pixels); then the picture is scaled by whole numbers.
bool WindowPresenter::presentSharp(SDL_Window* window, SDL_Surface* s, const ScreenPixels& fb) {
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss || f->Rshift % 8 || f->Gshift % 8 || f->Bshift % 8)
    return false;
  const ScaleRect target = aspectRect(s->w, s->h);
  if (target.w <= 0 || target.h <= 0) return true;
  if (target.w != tapsW_ || target.h != tapsH_) {
    const int k = sharpPrescale(target);
    columns_ = sharpTaps(target.w, raster::kWidth, k);
    rows_ = sharpTaps(target.h, raster::kHeight, k);
    tapsW_ = target.w;
    tapsH_ = target.h;
    acrossRows_.assign(static_cast<size_t>(raster::kHeight) * target.w, 0);
    fullRedraw_ = true;
  }
  const DirtyBand band = fullRedraw_ ? kWholeScreen : dirtyBand(fb, shown_);
  if (band.empty()) return true;

  // The output columns and rows that read the band: one run of each, as
  // the taps only move forward.
  const auto reads = [](const SharpTap& t, int lo, int hi) { return t.second >= lo && t.first <= hi; };
  int x0 = 0, x1 = target.w - 1, y0 = 0, y1 = target.h - 1;
  while (x0 < target.w && !reads(columns_[x0], band.left, band.right)) ++x0;
  while (x1 > x0 && !reads(columns_[x1], band.left, band.right)) --x1;
  while (y0 < target.h && !reads(rows_[y0], band.top, band.bottom)) ++y0;
  while (y1 > y0 && !reads(rows_[y1], band.top, band.bottom)) --y1;

  if (fullRedraw_) SDL_FillRect(s, nullptr, SDL_MapRGB(f, 0, 0, 0));
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  // Each framebuffer row is scaled across once; output rows then copy one
  // or mix two of them.
  bool across[raster::kHeight] = {};
  const auto scaledAcross = [&](int r) {
    uint32_t* h = &acrossRows_[static_cast<size_t>(r) * target.w];
    if (across[r]) return h;
    across[r] = true;
    const uint8_t* row = fb[r];
    for (int x = x0; x <= x1; ++x) {
      const SharpTap& t = columns_[x];
      const int a = row[t.first] & 15, b = row[t.second] & 15;
      h[x] = a == b || t.weight == 0 ? colors_[a] : mix(colors_[a], colors_[b], t.weight);
    }
    return h;
  };
  const auto outputRow = [&](int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                       static_cast<ptrdiff_t>(target.y + y) * s->pitch) +
           target.x;
  };
  const size_t spanBytes = static_cast<size_t>(x1 - x0 + 1) * 4;
  for (int y = y0; y <= y1; ++y) {
    const SharpTap& t = rows_[y];
    uint32_t* out = outputRow(y);
    if (t.weight == 0) {
      std::memcpy(out + x0, scaledAcross(t.first) + x0, spanBytes);
      continue;
    }
    const uint32_t* upper = scaledAcross(t.first);
    const uint32_t* lower = scaledAcross(t.second);
    for (int x = x0; x <= x1; ++x) out[x] = upper[x] == lower[x] ? upper[x] : mix(upper[x], lower[x], t.weight);
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  for (int y = band.top; y <= band.bottom; ++y)
    std::memcpy(shown_[y] + band.left, fb[y] + band.left, static_cast<size_t>(band.right - band.left + 1));

  if (fullRedraw_) {
    SDL_UpdateWindowSurface(window);
    fullRedraw_ = false;
  } else {
    const SDL_Rect r{target.x + x0, target.y + y0, x1 - x0 + 1, y1 - y0 + 1};
    if (r.w > 0 && r.h > 0) SDL_UpdateWindowSurfaceRects(window, &r, 1);
  }
  return true;
}

}  // namespace kt
