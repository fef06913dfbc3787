// Rectangles of the screen copied out and put back (GetImage, PutImage), in
// the packed 16-colour format that bgi.h describes.
#include <algorithm>
#include <cstdint>

#include "platform/graph_result.h"
#include "platform/raster/raster.h"

namespace raster {

namespace {

constexpr size_t kHeader = 4;

// BGI's put operations.
constexpr int kCopyPut = 0;
constexpr int kXorPut = 1;
constexpr int kOrPut = 2;
constexpr int kAndPut = 3;
constexpr int kNotPut = 4;

void order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

size_t rowBytes(int width) { return (static_cast<size_t>(width) + 1) / 2; }

uint8_t combine(uint8_t old, uint8_t v, int op) {
  switch (op) {
    case kXorPut: return old ^ v;
    case kOrPut: return old | v;
    case kAndPut: return old & v;
    case kNotPut: return ~v & 15;
    default: return v;
  }
}

}  // namespace

size_t imageSize(int left, int top, int right, int bottom) {
  order(left, right);
  order(top, bottom);
  const int64_t w = static_cast<int64_t>(right) - left + 1;
  const int64_t h = static_cast<int64_t>(bottom) - top + 1;
  // The header holds 16-bit sizes; a larger rectangle has no bitmap.
  if (w > 0xFFFF || h > 0xFFFF) return 0;
  return kHeader + static_cast<size_t>(h) * rowBytes(static_cast<int>(w));
}

void getImage(State& s, int left, int top, int right, int bottom, std::span<uint8_t> bitmap) {
  order(left, right);
  order(top, bottom);
  const size_t need = imageSize(left, top, right, bottom);
  if (need == 0 || bitmap.size() < need) {
    s.result = bgi::grError;
    return;
  }
  const int w = right - left + 1;
  const int h = bottom - top + 1;
  bitmap[0] = static_cast<uint8_t>(w & 0xFF);
  bitmap[1] = static_cast<uint8_t>(w >> 8);
  bitmap[2] = static_cast<uint8_t>(h & 0xFF);
  bitmap[3] = static_cast<uint8_t>(h >> 8);
  const int64_t x0 = static_cast<int64_t>(s.view.left) + left;
  const int64_t y0 = static_cast<int64_t>(s.view.top) + top;
  uint8_t* out = bitmap.data() + kHeader;
  const size_t stride = rowBytes(w);
  for (int r = 0; r < h; ++r, out += stride) {
    std::fill(out, out + stride, 0);
    const int64_t y = y0 + r;
    if (y < 0 || y >= kHeight) continue;
    const uint8_t* row = s.pixels[y];
    for (int c = 0; c < w; ++c) {
      const int64_t x = x0 + c;
      if (x < 0 || x >= kWidth) continue;
      out[c / 2] |= static_cast<uint8_t>((row[x] & 15) << (c % 2 == 0 ? 4 : 0));
    }
  }
}

void putImage(State& s, int left, int top, std::span<const uint8_t> bitmap, int op) {
  if (bitmap.size() < kHeader || op < kCopyPut || op > kNotPut) {
    s.result = bgi::grError;
    return;
  }
  const int w = bitmap[0] | bitmap[1] << 8;
  const int h = bitmap[2] | bitmap[3] << 8;
  const size_t stride = rowBytes(w);
  if (bitmap.size() < kHeader + stride * static_cast<size_t>(h)) {
    s.result = bgi::grError;
    return;
  }
  ++s.changes;
  // Through the clipping rectangle: the viewport when clipping is on, else the screen.
  int64_t cl = 0, ct = 0, cr = kWidth - 1, cb = kHeight - 1;
  if (s.view.clip) {
    cl = std::max<int64_t>(cl, s.view.left);
    ct = std::max<int64_t>(ct, s.view.top);
    cr = std::min<int64_t>(cr, s.view.right);
    cb = std::min<int64_t>(cb, s.view.bottom);
  }
  const int64_t x0 = static_cast<int64_t>(s.view.left) + left;
  const int64_t y0 = static_cast<int64_t>(s.view.top) + top;
  const uint8_t* in = bitmap.data() + kHeader;
  for (int r = 0; r < h; ++r, in += stride) {
    const int64_t y = y0 + r;
    if (y < ct || y > cb) continue;
    uint8_t* row = s.pixels[y];
    const int64_t first = std::max<int64_t>(0, cl - x0);
    const int64_t last = std::min<int64_t>(w - 1, cr - x0);
    for (int64_t c = first; c <= last; ++c) {
      const uint8_t v = (in[c / 2] >> (c % 2 == 0 ? 4 : 0)) & 15;
      uint8_t& px = row[x0 + c];
      px = combine(px, v, op);
      ++s.pixelWrites;
    }
  }
}

}  // namespace raster
