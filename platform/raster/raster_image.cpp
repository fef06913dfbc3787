// Rectangles of the screen copied out and put back (GetImage, PutImage), as
// the bitmaps of platform/bitmap.h.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/bitmap.h"
#include "platform/graph_result.h"
#include "platform/raster/raster.h"

namespace raster {

namespace {

namespace bm = kt::bitmap;

// BGI's put operations.
constexpr int kCopyPut = 0;
constexpr int kXorPut = 1;
constexpr int kOrPut = 2;
constexpr int kAndPut = 3;
constexpr int kNotPut = 4;

void order(int& a, int& b) {
  if (a > b) std::swap(a, b);
}

// Columns first..last of a bitmap row from the screen row whose column x0
// is the bitmap's column 0: two pixels at a time, the odd ends alone.
void packColumns(const uint8_t* screenRow, int64_t x0, int64_t first, int64_t last, uint8_t* out) {
  const auto at = [&](int64_t c) { return static_cast<uint8_t>(screenRow[x0 + c] & 15); };
  int64_t c = first;
  if (c % 2 == 1) {
    bm::setPixel(out, static_cast<int>(c), at(c));
    ++c;
  }
  for (; c + 1 <= last; c += 2) out[c / 2] = static_cast<uint8_t>(at(c) << 4 | at(c + 1));
  if (c == last) bm::setPixel(out, static_cast<int>(c), at(c));
}

// The pixels of a screen row combined with n of a bitmap's, by op; an
// exclusive or (undo's) eight at a time, which the compiler leaves one by one.
void combine(uint8_t* screen, const uint8_t* in, int64_t n, int op) {
  int64_t i = 0;
  if (op == kXorPut) {
    for (; i + 8 <= n; i += 8) {
      uint64_t a, b;
      std::memcpy(&a, screen + i, 8);
      std::memcpy(&b, in + i, 8);
      a ^= b;
      std::memcpy(screen + i, &a, 8);
    }
  }
  for (; i < n; ++i) {
    switch (op) {
      case kXorPut: screen[i] ^= in[i]; break;
      case kOrPut: screen[i] |= in[i]; break;
      case kAndPut: screen[i] &= in[i]; break;
      case kNotPut: screen[i] = ~in[i] & 15; break;
      default: screen[i] = in[i];
    }
  }
}

// Columns first..last of a bitmap row, one pixel a byte, from out[0]: two
// from each whole byte, the odd ends alone.
void unpackColumns(const uint8_t* row, int64_t first, int64_t last, uint8_t* out) {
  int64_t c = first;
  if (c % 2 == 1) *out++ = static_cast<uint8_t>(bm::pixel(row, static_cast<int>(c++)));
  for (; c + 1 <= last; c += 2) {
    *out++ = row[c / 2] >> 4;
    *out++ = row[c / 2] & 15;
  }
  if (c == last) *out = static_cast<uint8_t>(bm::pixel(row, static_cast<int>(c)));
}

}  // namespace

size_t imageSize(int left, int top, int right, int bottom) {
  order(left, right);
  order(top, bottom);
  const int64_t w = static_cast<int64_t>(right) - left + 1;
  const int64_t h = static_cast<int64_t>(bottom) - top + 1;
  // The header holds 16-bit sizes; a larger rectangle has no bitmap.
  if (w > 0xFFFF || h > 0xFFFF) return 0;
  return bm::sizeOf(static_cast<int>(w), static_cast<int>(h));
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
  bm::setSize(bitmap, w, h);
  const int64_t x0 = static_cast<int64_t>(s.view.left) + left;
  const int64_t y0 = static_cast<int64_t>(s.view.top) + top;
  // The columns that lie on the screen; the rest read as 0.
  const int64_t first = std::max<int64_t>(0, -x0);
  const int64_t last = std::min<int64_t>(w - 1, kWidth - 1 - x0);
  for (int r = 0; r < h; ++r) {
    uint8_t* out = bm::rowToWrite(bitmap, r);
    std::fill(out, out + bm::rowBytes(w), 0);
    const int64_t y = y0 + r;
    if (y < 0 || y >= kHeight || first > last) continue;
    packColumns(s.pixels[y], x0, first, last, out);
  }
}

void putImage(State& s, int left, int top, std::span<const uint8_t> bitmap, int op) {
  if (op < kCopyPut || op > kNotPut || !bm::whole(bitmap)) {
    s.result = bgi::grError;
    return;
  }
  const int w = bm::width(bitmap);
  const int h = bm::height(bitmap);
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
  const int64_t first = std::max<int64_t>(0, cl - x0);
  const int64_t last = std::min<int64_t>(w - 1, cr - x0);
  if (first > last) return;
  const int64_t rowFirst = std::max<int64_t>(0, ct - y0);
  const int64_t rowLast = std::min<int64_t>(h - 1, cb - y0);
  if (rowFirst > rowLast) return;
  addDrawn(s, static_cast<int>(x0 + first), static_cast<int>(y0 + rowFirst), static_cast<int>(x0 + last),
           static_cast<int>(y0 + rowLast));
  uint8_t pixels[kWidth];
  const int64_t n = last - first + 1;  // at most the screen's width, being clipped to it
  for (int64_t r = rowFirst; r <= rowLast; ++r) {
    unpackColumns(bm::row(bitmap, static_cast<int>(r)), first, last, pixels);
    combine(&s.pixels[y0 + r][x0 + first], pixels, n, op);
    s.pixelWrites += static_cast<uint64_t>(n);
  }
}

}  // namespace raster
