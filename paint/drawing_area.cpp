#include "paint/drawing_area.h"

#include <algorithm>

#include "paint/panels.h"
#include "platform/bgi.h"
#include "platform/bitmap.h"

namespace paint {

namespace {

namespace bm = kt::bitmap;

constexpr int kLastX = kAreaWidth - 1;
constexpr int kLastY = kAreaHeight - 1;

AreaBand clippedToArea(const AreaBand& b) {
  return {std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, kLastX), std::min(b.bottom, kLastY)};
}

// The pixels of the band that lie under the frame: of the area's top row,
// its left and its right column. Up to three strips, some empty.
struct FrameStrips {
  AreaBand strip[3];
};

FrameStrips underFrame(const AreaBand& b) {
  FrameStrips f;
  if (b.top == 0) f.strip[0] = {b.left, 0, b.right, 0};
  const int top = std::max(b.top, 1);
  if (b.left == 0) f.strip[1] = {0, top, 0, b.bottom};
  if (b.right == kLastX) f.strip[2] = {kLastX, top, kLastX, b.bottom};
  return f;
}

std::vector<uint8_t> screenStrip(const AreaBand& r) {
  std::vector<uint8_t> bitmap(bgi::ImageSize(r.left, r.top, r.right, r.bottom));
  bgi::GetImage(r.left, r.top, r.right, r.bottom, bitmap);
  return bitmap;
}

// The strip's pixels of the picture as a bitmap, or taken from one into it.
std::vector<uint8_t> pictureStrip(const PaintState& s, const AreaBand& r) {
  std::vector<uint8_t> bitmap = bm::blank(r.right - r.left + 1, r.bottom - r.top + 1);
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) bm::setPixelAt(bitmap, x - r.left, y - r.top, bm::pixelAt(s.picture, x, y));
  return bitmap;
}

void takeStrip(PaintState& s, const AreaBand& r, const std::vector<uint8_t>& bitmap) {
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) bm::setPixelAt(s.picture, x, y, bm::pixelAt(bitmap, x - r.left, y - r.top));
}

void drawShape(const Shape& shape) {
  switch (shape.kind) {
    case Shape::Kind::kLine: bgi::Line(shape.x1, shape.y1, shape.x2, shape.y2); break;
    case Shape::Kind::kCircle: bgi::Circle(shape.x1, shape.y1, shape.x2); break;
    case Shape::Kind::kEllipse: bgi::Ellipse(shape.x1, shape.y1, 0, 360, shape.x2, shape.y2); break;
    case Shape::Kind::kRectangle: bgi::Rectangle(shape.x1, shape.y1, shape.x2, shape.y2); break;
    case Shape::Kind::kBar: bgi::Bar(shape.x1, shape.y1, shape.x2, shape.y2); break;
  }
}

AreaBand drawnBand() {
  const bgi::DrawnBand d = bgi::GetDrawnBand();
  return d.empty() ? AreaBand{} : clippedToArea({d.left, d.top, d.right, d.bottom});
}

}  // namespace

AreaBand joined(const AreaBand& a, const AreaBand& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

void startPicture(PaintState& s, const std::vector<uint8_t>& opened) {
  s.picture = opened.empty() ? bm::blank(kAreaWidth, kAreaHeight) : opened;
  s.undo.before = s.picture;
}

AreaBand actionBand(PaintState& s) {
  s.undo.band = joined(s.undo.band, drawnBand());
  bgi::MarkDrawn();
  return s.undo.band;
}

void drawOnPicture(PaintState& s, const Shape& shape) {
  // What the action wrote so far is the action's; the shape's own band is asked apart.
  actionBand(s);
  drawShape(shape);
  const AreaBand band = drawnBand();
  s.undo.band = joined(s.undo.band, band);
  if (band.empty()) return;
  const FrameStrips frame = underFrame(band);
  std::vector<uint8_t> shown[3];
  for (int i = 0; i < 3; ++i) {
    const AreaBand& r = frame.strip[i];
    if (r.empty()) continue;
    shown[i] = screenStrip(r);
    bgi::PutImage(r.left, r.top, pictureStrip(s, r), bgi::CopyPut);
  }
  if (shown[0].empty() && shown[1].empty() && shown[2].empty()) return;
  drawShape(shape);
  for (int i = 0; i < 3; ++i) {
    const AreaBand& r = frame.strip[i];
    if (r.empty()) continue;
    takeStrip(s, r, screenStrip(r));
    bgi::PutImage(r.left, r.top, shown[i], bgi::CopyPut);
  }
}

void takeIntoPicture(PaintState& s, const AreaBand& whole) {
  // Inside the frame's pixels: rows 1.., columns 1..571, from an even column
  // so that the screen's bytes lie on the picture's.
  const AreaBand b{std::max(whole.left, 1), std::max(whole.top, 1), std::min(whole.right, kLastX - 1), whole.bottom};
  if (b.empty()) return;
  const int from = b.left & ~1;
  useDrawingArea();
  std::vector<uint8_t>& screen = s.undo.scratch;
  screen.resize(bgi::ImageSize(from, b.top, b.right, b.bottom));
  bgi::GetImage(from, b.top, b.right, b.bottom, screen);
  for (int y = b.top; y <= b.bottom; ++y)
    bm::copyPixels(bm::row(screen, y - b.top), bm::rowToWrite(s.picture, y) + from / 2, b.left - from, b.right - from);
  // Where the cursor stands the picture keeps its own colour.
  if (s.cursorX >= b.left && s.cursorX <= b.right && s.cursorY >= b.top && s.cursorY <= b.bottom)
    bm::setPixelAt(s.picture, s.cursorX, s.cursorY, s.pixelUnderCursor);
}

}  // namespace paint
