#include "platform/backends/sdl/window_present.h"

#include "platform/backends/sdl/sdl_library.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/backends/sdl/window_scale.h"
#include "platform/process/settings.h"
#include "platform/raster/ega_palette.h"

namespace kt {

namespace {

// n pixels of a 32-bit row written in the target's pixel size.
void putPixels(uint8_t* dst, const uint32_t* src, int n, int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 4: std::memcpy(dst, src, static_cast<size_t>(n) * 4); break;
    case 2:
      for (int i = 0; i < n; ++i) reinterpret_cast<uint16_t*>(dst)[i] = static_cast<uint16_t>(src[i]);
      break;
    case 1:
      for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i]);
      break;
    default:
      for (int i = 0; i < n; ++i) std::memcpy(dst + 3 * i, &src[i], 3);  // little-endian: the low three bytes
  }
}

// The part of [0, w) x [0, h) that the rectangle from (x0, y0) to before (x1, y1) covers.
SDL_Rect clipped(int x0, int y0, int x1, int y1, int w, int h) {
  x0 = std::max(0, x0);
  y0 = std::max(0, y0);
  x1 = std::min(w, x1);
  y1 = std::min(h, y1);
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void WindowPresenter::reset() {
  renderer_.close();
  surface_ = nullptr;
  fullRedraw_ = true;
  tapsW_ = tapsH_ = 0;
}

bool WindowPresenter::openRenderer(SDL_Window* window) {
  fullRedraw_ = true;
  return renderer_.open(window, sharp_);
}

SDL_Rect WindowPresenter::drawScaled(SDL_Surface* target, int scale, int ox, int oy, const DirtyBand& r,
                                     const ScreenPixels& fb, bool all) {
  const int w = target->w, h = target->h;
  const int bpp = target->format->BytesPerPixel;
  auto* pixels = static_cast<uint8_t*>(target->pixels);
  const auto row = [&](int dy) { return pixels + static_cast<ptrdiff_t>(dy) * target->pitch; };
  for (int y = r.top; y <= r.bottom; ++y) {
    const int dy0 = std::max(0, oy + y * scale), dy1 = std::min(h, oy + (y + 1) * scale);
    for (int x = r.left; x <= r.right;) {
      if (!all && !runDiffers(fb, shown_, y, x)) {
        x += kDirtyRun;
        continue;
      }
      // The runs that differ one after another, drawn as one span.
      int end = x;
      do {
        std::memcpy(&shown_[y][end], &fb[y][end], kDirtyRun);
        end += kDirtyRun;
      } while (end <= r.right && (all || runDiffers(fb, shown_, y, end)));
      const int from = x;
      x = end;
      // The visible part of the span's scaled columns: all of it unless the target is smaller than the screen.
      const int dx = ox + from * scale, n = (end - from) * scale;
      const int v0 = std::max(0, -dx), v1 = std::min(n, w - dx);
      if (v1 <= v0 || dy1 <= dy0) continue;
      const auto enlarge = [&](uint32_t* out) {
        for (int i = from; i < end; ++i) {
          const uint32_t c = colors_[fb[y][i] & 15];
          for (int k = 0; k < scale; ++k) *out++ = c;
        }
      };
      if (bpp == 4 && v0 == 0 && v1 == n) {
        // The usual case: the first row straight into the surface, the others copied from it.
        auto* first = reinterpret_cast<uint32_t*>(row(dy0)) + dx;
        enlarge(first);
        for (int dy = dy0 + 1; dy < dy1; ++dy)
          std::memcpy(reinterpret_cast<uint32_t*>(row(dy)) + dx, first, static_cast<size_t>(n) * 4);
        continue;
      }
      row_.resize(static_cast<size_t>(n));
      enlarge(row_.data());
      for (int dy = dy0; dy < dy1; ++dy)
        putPixels(row(dy) + static_cast<ptrdiff_t>(dx + v0) * bpp, row_.data() + v0, v1 - v0, bpp);
    }
  }
  return clipped(ox + r.left * scale, oy + r.top * scale, ox + (r.right + 1) * scale, oy + (r.bottom + 1) * scale, w,
                 h);
}

void WindowPresenter::show(SDL_Window* window) {
  if (fullRedraw_) {
    SDL_UpdateWindowSurface(window);
    fullRedraw_ = false;
    return;
  }
  drawn_.erase(std::remove_if(drawn_.begin(), drawn_.end(), [](const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }),
               drawn_.end());
  if (!drawn_.empty()) SDL_UpdateWindowSurfaceRects(window, drawn_.data(), static_cast<int>(drawn_.size()));
}

void WindowPresenter::present(SDL_Window* window, const ScreenPixels& fb) {
  if (renderer_.isOpen()) {
    placement_ = renderer_.present(fb, shown_, fullRedraw_);
    fullRedraw_ = false;
    return;
  }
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

  const ScaleRect at = integerRect(s->w, s->h);
  placement_ = {at, s->w, s->h};
  // Only what changed, so a moving cursor costs a few runs.
  changedRegion(fb, shown_, fullRedraw_, region_);
  if (region_.empty()) return;
  const int scale = at.w / raster::kWidth, ox = at.x, oy = at.y;
  if (fullRedraw_) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  drawn_.clear();
  for (const DirtyBand& r : region_) drawn_.push_back(drawScaled(s, scale, ox, oy, r, fb, fullRedraw_));
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  show(window);
}

namespace {

// p and q mixed with q's weight w in 256ths, each byte on its own: for
// pixels of four 8-bit channels, in whatever order.
uint32_t mix(uint32_t p, uint32_t q, uint32_t w) {
  const uint32_t evenBytes = (((p & 0x00FF00FF) * (256 - w) + (q & 0x00FF00FF) * w) >> 8) & 0x00FF00FF;
  const uint32_t oddBytes = ((((p >> 8) & 0x00FF00FF) * (256 - w) + ((q >> 8) & 0x00FF00FF) * w) >> 8) & 0x00FF00FF;
  return evenBytes | (oddBytes << 8);
}

// The output positions whose taps read screen positions lo..hi: one run,
// as the taps only move forward. Empty (first > last) when none does.
std::pair<int, int> reading(const std::vector<SharpTap>& taps, int lo, int hi) {
  const auto first = std::partition_point(taps.begin(), taps.end(), [&](const SharpTap& t) { return t.second < lo; });
  const auto end = std::partition_point(first, taps.end(), [&](const SharpTap& t) { return t.first <= hi; });
  return {static_cast<int>(first - taps.begin()), static_cast<int>(end - taps.begin()) - 1};
}

}  // namespace

SDL_Rect WindowPresenter::drawSharp(SDL_Surface* s, const ScaleRect& target, const DirtyBand& r,
                                    const ScreenPixels& fb) {
  const std::pair<int, int> columns = reading(columns_, r.left, r.right), rows = reading(rows_, r.top, r.bottom);
  const int x0 = columns.first, x1 = columns.second, y0 = rows.first, y1 = rows.second;
  if (x1 < x0 || y1 < y0) return SDL_Rect{0, 0, 0, 0};
  // Each framebuffer row is scaled across once; output rows then copy one
  // or mix two of them.
  bool across[raster::kHeight] = {};
  const auto scaledAcross = [&](int row) {
    uint32_t* out = &acrossRows_[static_cast<size_t>(row) * target.w];
    if (across[row]) return out;
    across[row] = true;
    const uint8_t* in = fb[row];
    for (int x = x0; x <= x1; ++x) {
      const SharpTap& t = columns_[x];
      const int a = in[t.first] & 15, b = in[t.second] & 15;
      out[x] = a == b || t.weight == 0 ? colors_[a] : mix(colors_[a], colors_[b], t.weight);
    }
    return out;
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
  return SDL_Rect{target.x + x0, target.y + y0, x1 - x0 + 1, y1 - y0 + 1};
}

// False when the surface can't take it (the mix is worked out for 8 bits
// a channel in 32-bit pixels); then the picture is scaled by whole numbers.
bool WindowPresenter::presentSharp(SDL_Window* window, SDL_Surface* s, const ScreenPixels& fb) {
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss || f->Rshift % 8 || f->Gshift % 8 || f->Bshift % 8)
    return false;
  const ScaleRect target = aspectRect(s->w, s->h);
  placement_ = {target, s->w, s->h};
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
  changedRegion(fb, shown_, fullRedraw_, region_);
  if (region_.empty()) return true;

  if (fullRedraw_) SDL_FillRect(s, nullptr, SDL_MapRGB(f, 0, 0, 0));
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  drawn_.clear();
  for (const DirtyBand& r : region_) drawn_.push_back(drawSharp(s, target, r, fb));
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  for (const DirtyBand& r : region_)
    for (int y = r.top; y <= r.bottom; ++y)
      std::memcpy(shown_[y] + r.left, fb[y] + r.left, static_cast<size_t>(r.right - r.left + 1));
  show(window);
  return true;
}

}  // namespace kt
