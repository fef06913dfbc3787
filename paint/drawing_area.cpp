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

// The pixels of the band that lie under the frame, from its left on the
// area's top row, then down its left and its right column. Returns how many.
constexpr int kFramePixels = kAreaWidth + 2 * (kAreaHeight - 1);
struct FramePixel {
  int16_t x, y;
};

int underFrame(const AreaBand& b, FramePixel (&out)[kFramePixels]) {
  int n = 0;
  if (b.top == 0)
    for (int x = b.left; x <= b.right; ++x) out[n++] = {static_cast<int16_t>(x), 0};
  for (const int x : {0, kLastX})
    if (b.left <= x && x <= b.right)
      for (int y = std::max(b.top, 1); y <= b.bottom; ++y)
        out[n++] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
  return n;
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
  static FramePixel frame[kFramePixels];
  static uint8_t shown[kFramePixels];
  const int n = band.empty() ? 0 : underFrame(band, frame);
  if (n == 0) return;
  for (int i = 0; i < n; ++i) {
    shown[i] = static_cast<uint8_t>(bgi::GetPixel(frame[i].x, frame[i].y));
    bgi::PutPixel(frame[i].x, frame[i].y, bm::pixelAt(s.picture, frame[i].x, frame[i].y));
  }
  drawShape(shape);
  for (int i = 0; i < n; ++i) {
    bm::setPixelAt(s.picture, frame[i].x, frame[i].y, bgi::GetPixel(frame[i].x, frame[i].y));
    bgi::PutPixel(frame[i].x, frame[i].y, shown[i]);
  }
}

namespace {

// takeIntoPicture's work, into any picture, the screen's band read into screen.
void takeScreenInto(const PaintState& s, const AreaBand& whole, std::vector<uint8_t>& screen,
                    std::vector<uint8_t>& picture) {
  // Inside the frame's pixels: rows 1.., columns 1..571, from an even column
  // so that the screen's bytes lie on the picture's.
  const AreaBand b{std::max(whole.left, 1), std::max(whole.top, 1), std::min(whole.right, kLastX - 1), whole.bottom};
  if (b.empty()) return;
  const int from = b.left & ~1;
  useDrawingArea();
  screen.resize(bgi::ImageSize(from, b.top, b.right, b.bottom));
  bgi::GetImage(from, b.top, b.right, b.bottom, screen);
  for (int y = b.top; y <= b.bottom; ++y)
    bm::copyPixels(bm::row(screen, y - b.top), bm::rowToWrite(picture, y) + from / 2, b.left - from, b.right - from);
  // Where the cursor stands the picture keeps its own colour.
  if (s.cursorX >= b.left && s.cursorX <= b.right && s.cursorY >= b.top && s.cursorY <= b.bottom)
    bm::setPixelAt(picture, s.cursorX, s.cursorY, s.pixelUnderCursor);
}

}  // namespace

void takeIntoPicture(PaintState& s, const AreaBand& whole) { takeScreenInto(s, whole, s.undo.scratch, s.picture); }

void currentPicture(const PaintState& s, std::vector<uint8_t>& picture) {
  picture = s.picture;
  if (!s.undo.open) return;
  bgi::ViewPortType view;
  bgi::GetViewSettings(view);
  useDrawingArea();
  std::vector<uint8_t> screen;
  takeScreenInto(s, joined(s.undo.band, drawnBand()), screen, picture);
  bgi::SetViewPort(view.x1, view.y1, view.x2, view.y2, view.clip);
}

}  // namespace paint
