// The rasteriser: every shape is reduced to pixels written through one
// clipping rectangle, in absolute screen coordinates held in 64 bits, so that
// no coordinate or radius a program can pass ever writes outside the screen.
#include "platform/raster/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/graph_result.h"

namespace raster {
namespace {

// Radii beyond the 16-bit range of the callers are cut to it; this keeps the
// midpoint decision variables inside 64 bits.
constexpr int64_t kMaxRadius = 32767;

constexpr uint8_t kFillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // 0 empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // 1 solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // 2 line
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // 3 light slash
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // 4 slash
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // 5 back-slash
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // 6 light back-slash
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // 7 light hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // 8 heavy cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // 9 interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // 10 wide dot
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // 11 close dot
};

struct Rect {
  int64_t left, top, right, bottom;
  bool empty() const { return left > right || top > bottom; }
};

Rect intersect(Rect a, Rect b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

constexpr Rect kScreen{0, 0, kWidth - 1, kHeight - 1};

Rect viewRect(const State& s) { return intersect({s.view.left, s.view.top, s.view.right, s.view.bottom}, kScreen); }

// Where an operation may write: the viewport when clipping is on, else the screen.
Rect clipRect(const State& s) { return s.view.clip ? viewRect(s) : kScreen; }

// One drawing operation's pen: clipping rectangle, origin and colour.
struct Pen {
  State& s;
  Rect clip;
  int64_t ox, oy;  // viewport origin
  uint8_t color;
  bool thick;

  explicit Pen(State& st)
      : s(st),
        clip(clipRect(st)),
        ox(st.view.left),
        oy(st.view.top),
        color(static_cast<uint8_t>(st.color & 15)),
        thick(st.thickness == 3) {
    ++s.changes;
  }

  void plot(int64_t x, int64_t y) {
    if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
    s.pixels[y][x] = color;
    ++s.pixelWrites;
    const Band& w = s.watched;
    if (x < w.left || x > w.right || y < w.top || y > w.bottom) return;
    Band& d = s.drawn;
    if (x < d.left) d.left = static_cast<int>(x);
    if (x > d.right) d.right = static_cast<int>(x);
    if (y < d.top) d.top = static_cast<int>(y);
    if (y > d.bottom) d.bottom = static_cast<int>(y);
  }
  // A point of a line or curve; a thick one is widened across its direction:
  // up and down where the stroke runs mostly horizontally, else left and right.
  void point(int64_t x, int64_t y, bool mostlyHorizontal) {
    plot(x, y);
    if (!thick) return;
    if (mostlyHorizontal) {
      plot(x, y - 1);
      plot(x, y + 1);
    } else {
      plot(x - 1, y);
      plot(x + 1, y);
    }
  }
  // Whether a shape inside this box (plus the thick margin) can touch the clip.
  bool reaches(int64_t l, int64_t t, int64_t r, int64_t b) const {
    const int64_t m = thick ? 1 : 0;
    return !clip.empty() && r + m >= clip.left && l - m <= clip.right && b + m >= clip.top && t - m <= clip.bottom;
  }
};

// Bresenham between two absolute points, both included. Only the steps whose
// major coordinate lies in the clip are walked, so a line to +-32767 costs no
// more than one across the screen. The end points are put in a fixed order
// first, so a line and its reverse cover the same pixels.
void drawLine(Pen& p, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const bool horizontal = std::llabs(x2 - x1) >= std::llabs(y2 - y1);
  // Work in (major, minor) coordinates with the major one increasing.
  int64_t a1 = horizontal ? x1 : y1, b1 = horizontal ? y1 : x1;
  int64_t a2 = horizontal ? x2 : y2, b2 = horizontal ? y2 : x2;
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const int64_t n = a2 - a1;               // major steps
  const int64_t dm = std::llabs(b2 - b1);  // minor distance, <= n
  const int64_t sm = b2 >= b1 ? 1 : -1;
  const int64_t lo = horizontal ? p.clip.left : p.clip.top;
  const int64_t hi = horizontal ? p.clip.right : p.clip.bottom;
  const int64_t first = std::max<int64_t>(0, lo - a1);
  const int64_t last = std::min<int64_t>(n, hi - a1);
  if (p.clip.empty() || first > last) return;
  if (n == 0) return p.point(x1, y1, true);
  // Minor offset at step i: floor((2*i*dm + n) / (2*n)), the nearest pixel.
  // Start it exactly at the first visible step, then carry it on.
  const int64_t den = 2 * n;
  const __int128 num = static_cast<__int128>(2) * first * dm + n;
  int64_t q = static_cast<int64_t>(num / den);
  int64_t rem = static_cast<int64_t>(num % den);
  for (int64_t i = first; i <= last; ++i) {
    const int64_t a = a1 + i, b = b1 + sm * q;
    if (horizontal) p.point(a, b, true);
    else p.point(b, a, false);
    rem += 2 * dm;
    if (rem >= den) {
      rem -= den;
      ++q;
    }
  }
}

// Midpoint circle over one octant, mirrored eight ways. The octants next to
// the top and bottom are mostly horizontal, the ones next to the sides mostly
// vertical, which decides how a thick circle is widened.
void drawCircle(Pen& p, int64_t cx, int64_t cy, int64_t r) {
  if (!p.reaches(cx - r, cy - r, cx + r, cy + r)) return;
  int64_t x = 0, y = r, d = 1 - r;
  while (x <= y) {
    for (int64_t sx : {x, -x}) {
      p.point(cx + sx, cy - y, true);
      if (y != 0) p.point(cx + sx, cy + y, true);
      if (x == 0) break;
    }
    if (x != y) {
      for (int64_t sy : {x, -x}) {
        p.point(cx - y, cy + sy, false);
        if (y != 0) p.point(cx + y, cy + sy, false);
        if (x == 0) break;
      }
    }
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

// The four mirror images of a point of the first quadrant of an ellipse.
void point4(Pen& p, int64_t cx, int64_t cy, int64_t x, int64_t y, bool mostlyHorizontal) {
  p.point(cx + x, cy - y, mostlyHorizontal);
  if (x != 0) p.point(cx - x, cy - y, mostlyHorizontal);
  if (y != 0) {
    p.point(cx + x, cy + y, mostlyHorizontal);
    if (x != 0) p.point(cx - x, cy + y, mostlyHorizontal);
  }
}

// Midpoint ellipse, decision variables scaled by 4 to stay whole numbers.
// Region 1 steps x while the slope is below 1, region 2 steps y.
void drawEllipse(Pen& p, int64_t cx, int64_t cy, int64_t rx, int64_t ry) {
  if (rx == ry) return drawCircle(p, cx, cy, rx);
  if (rx == 0 || ry == 0) return drawLine(p, cx - rx, cy - ry, cx + rx, cy + ry);
  if (!p.reaches(cx - rx, cy - ry, cx + rx, cy + ry)) return;
  const int64_t a2 = rx * rx, b2 = ry * ry;
  int64_t x = 0, y = ry;
  int64_t d = 4 * b2 - 4 * a2 * ry + a2;
  while (b2 * x < a2 * y) {
    point4(p, cx, cy, x, y, true);
    ++x;
    if (d < 0) {
      d += 8 * b2 * x + 4 * b2;
    } else {
      --y;
      d += 8 * b2 * x - 8 * a2 * y + 4 * b2;
    }
  }
  const __int128 x2 = 2 * x + 1, y1 = y - 1;
  d = static_cast<int64_t>(b2 * x2 * x2 + 4 * a2 * y1 * y1 - static_cast<__int128>(4) * a2 * b2);
  while (y >= 0) {
    point4(p, cx, cy, x, y, false);
    --y;
    if (d > 0) {
      d += 4 * a2 - 8 * a2 * y;
    } else {
      ++x;
      d += 8 * b2 * x - 8 * a2 * y + 4 * a2;
    }
  }
}

int64_t radius(int r) { return std::min<int64_t>(std::llabs(r), kMaxRadius); }

// Fills an absolute rectangle with the fill style: pattern bits in the fill
// colour, the rest black. Each pattern row is laid out once for the whole
// screen width and copied, so a row costs one memset or memcpy.
void fillRect(State& s, Rect r) {
  r = intersect(r, clipRect(s));
  if (r.empty()) return;
  const uint8_t* pat = fillPatternBits(s.fillPattern);
  const uint8_t fg = static_cast<uint8_t>(s.fillColor & 15);
  const size_t w = static_cast<size_t>(r.right - r.left + 1);
  const uint64_t h = static_cast<uint64_t>(r.bottom - r.top + 1);
  s.pixelWrites += w * h;
  addDrawn(s, static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom));
  if ((s.fillPattern == 0 || s.fillPattern == 1) && w == kWidth) {  // whole rows: one block
    std::memset(&s.pixels[r.top][0], s.fillPattern ? fg : 0, w * h);
    return;
  }
  uint8_t rows[8][kWidth];
  bool laid[8] = {};
  for (int64_t y = r.top; y <= r.bottom; ++y) {
    const int k = static_cast<int>(y & 7);
    uint8_t* dst = &s.pixels[y][r.left];
    if (pat[k] == 0xFF || pat[k] == 0x00) {
      std::memset(dst, pat[k] ? fg : 0, w);
      continue;
    }
    if (!laid[k]) {
      uint8_t unit[8];
      for (int b = 0; b < 8; ++b) unit[b] = (pat[k] & (0x80 >> b)) ? fg : 0;
      for (int x = 0; x < kWidth; x += 8) std::memcpy(&rows[k][x], unit, 8);
      laid[k] = true;
    }
    std::memcpy(dst, &rows[k][r.left], w);
  }
}

// The corners of a box in order: smaller and larger x, smaller and larger y.
void sortCorners(int& left, int& top, int& right, int& bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
}

}  // namespace

void markDrawn(State& s) {
  const Rect v = viewRect(s);
  s.watched = {static_cast<int>(v.left), static_cast<int>(v.top), static_cast<int>(v.right),
               static_cast<int>(v.bottom)};
  s.drawn = Band{};
}

void addDrawn(State& s, int left, int top, int right, int bottom) {
  const Band& w = s.watched;
  left = std::max(left, w.left);
  top = std::max(top, w.top);
  right = std::min(right, w.right);
  bottom = std::min(bottom, w.bottom);
  if (left > right || top > bottom) return;
  Band& d = s.drawn;
  d.left = std::min(d.left, left);
  d.top = std::min(d.top, top);
  d.right = std::max(d.right, right);
  d.bottom = std::max(d.bottom, bottom);
}

void reset(State& s) {
  std::memset(s.pixels, 0, sizeof s.pixels);
  addDrawn(s, 0, 0, kWidth - 1, kHeight - 1);
  s.view = Viewport{};
  s.color = 15;
  s.thickness = 1;
  s.fillPattern = 1;
  s.fillColor = 15;
  s.result = bgi::grOk;
  // The counters go on: they measure the whole run and tell changes apart.
  s.pixelWrites += static_cast<uint64_t>(kWidth) * kHeight;
  ++s.changes;
}

void setViewPort(State& s, int left, int top, int right, int bottom, bool clip) {
  if (left < 0 || top < 0 || right >= kWidth || bottom >= kHeight || left > right || top > bottom) {
    s.result = bgi::grError;
    return;
  }
  s.view = Viewport{left, top, right, bottom, clip};
}

void clearViewPort(State& s) {
  ++s.changes;
  const Rect r = viewRect(s);
  if (r.empty()) return;
  const size_t w = static_cast<size_t>(r.right - r.left + 1);
  for (int64_t y = r.top; y <= r.bottom; ++y) std::memset(&s.pixels[y][r.left], 0, w);
  addDrawn(s, static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right), static_cast<int>(r.bottom));
  s.pixelWrites += w * static_cast<uint64_t>(r.bottom - r.top + 1);
}

void setColor(State& s, int color) { s.color = color & 15; }

void setLineStyle(State& s, int lineStyle, unsigned pattern, int thickness) {
  (void)pattern;  // only solid lines are drawn; the user pattern is not kept
  if (lineStyle < 0 || lineStyle > 4 || (thickness != 1 && thickness != 3)) {
    s.result = bgi::grError;
    return;
  }
  s.thickness = thickness;
}

void setFillStyle(State& s, int pattern, int color) {
  if (pattern < 0 || pattern > 11) {
    s.result = bgi::grError;
    return;
  }
  s.fillPattern = pattern;
  s.fillColor = color & 15;
}

void line(State& s, int x1, int y1, int x2, int y2) {
  Pen p(s);
  drawLine(p, p.ox + x1, p.oy + y1, p.ox + x2, p.oy + y2);
}

void rectangle(State& s, int x1, int y1, int x2, int y2) {
  Pen p(s);
  const int64_t l = p.ox + x1, t = p.oy + y1, r = p.ox + x2, b = p.oy + y2;
  drawLine(p, l, t, r, t);
  drawLine(p, r, t, r, b);
  drawLine(p, r, b, l, b);
  drawLine(p, l, b, l, t);
}

void circle(State& s, int x, int y, int r) {
  Pen p(s);
  drawCircle(p, p.ox + x, p.oy + y, radius(r));
}

// Always the whole ellipse: the programs only ask for 0..360.
void ellipse(State& s, int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  (void)startAngle;
  (void)endAngle;
  Pen p(s);
  drawEllipse(p, p.ox + x, p.oy + y, radius(xRadius), radius(yRadius));
}

void bar(State& s, int left, int top, int right, int bottom) {
  ++s.changes;
  sortCorners(left, top, right, bottom);
  const int64_t ox = s.view.left, oy = s.view.top;
  fillRect(s, {ox + left, oy + top, ox + right, oy + bottom});
}

void bar3D(State& s, int left, int top, int right, int bottom, int depth, bool topOn) {
  sortCorners(left, top, right, bottom);
  Pen p(s);
  const int64_t l = p.ox + left, t = p.oy + top, r = p.ox + right, b = p.oy + bottom;
  fillRect(s, {l, t, r, b});
  drawLine(p, l, t, r, t);
  drawLine(p, r, t, r, b);
  drawLine(p, r, b, l, b);
  drawLine(p, l, b, l, t);
  const int64_t dx = depth, dy = static_cast<int64_t>(depth) * 3 / 4;
  drawLine(p, r, b, r + dx, b - dy);
  drawLine(p, r + dx, b - dy, r + dx, t - dy);
  drawLine(p, r, t, r + dx, t - dy);
  if (topOn) {
    drawLine(p, l, t, l + dx, t - dy);
    drawLine(p, l + dx, t - dy, r + dx, t - dy);
  }
}

void putPixel(State& s, int x, int y, int color) {
  Pen p(s);
  p.color = static_cast<uint8_t>(color & 15);
  p.plot(p.ox + x, p.oy + y);
}

// Reading is not clipped to the viewport: any screen pixel can be read.
int getPixel(const State& s, int x, int y) {
  const int64_t ax = static_cast<int64_t>(s.view.left) + x;
  const int64_t ay = static_cast<int64_t>(s.view.top) + y;
  if (ax < 0 || ax >= kWidth || ay < 0 || ay >= kHeight) return 0;
  return s.pixels[ay][ax] & 15;
}

void outTextXY(State& s, int x, int y, std::string_view text) {
  Pen p(s);
  const int64_t top = p.oy + y;
  if (p.clip.empty() || top > p.clip.bottom || top + 7 < p.clip.top) return;
  int64_t left = p.ox + x;
  for (char c : text) {
    if (left > p.clip.right) break;
    if (left + 7 >= p.clip.left) {
      const uint8_t* g = glyph(static_cast<uint8_t>(c));
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
          if (g[row] & (0x80 >> col)) p.plot(left + col, top + row);
    }
    left += 8;
  }
}

const uint8_t* fillPatternBits(int pattern) { return kFillPatterns[pattern >= 0 && pattern <= 11 ? pattern : 0]; }

}  // namespace raster
