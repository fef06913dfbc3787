#include "paint/tools.h"

#include <cstdlib>
#include <string>

#include "paint/cursor.h"
#include "paint/drawing_area.h"
#include "paint/history.h"
#include "paint/panels.h"
#include "platform/bgi.h"

namespace paint {

namespace {

const std::string kPenHelp = "               SUPR  Levantar Pluma              INSERT  Bajar Pluma";
const std::string kPenDownText = "Pluma bajada";
const std::string kPenUpText = "Pluma levantada";
const std::string kBlank = " ";

struct Point {
  int16_t x, y;
};

// A shape's first point: until it is taken, the shape is not begun, and
// Ctrl+Z and Ctrl+Y work on the shapes before it. The pointer's drag takes
// a next point at its release, but not after the last.
Point pick(PaintState& s, const std::string& prompt, Reader reader = Reader::kLastPick) {
  pickPoint(s, prompt, reader);
  return {s.cursorX, s.cursorY};
}
Point pickFirst(PaintState& s, const std::string& prompt) { return pick(s, prompt, Reader::kFirstPick); }

bool abandoned(const PaintState& s) { return s.lastKey == kt::key::kEscape; }

// A pass of a shape tool ends with an empty status line.
void endPass() { showStatus(kBlank); }

// Rectangle, filled box and eraser take the same two corners.
struct Corners {
  Point first, second;
};

// One shape as one action.
void drawAction(PaintState& s, Shape::Kind kind, Point a, Point b) {
  beginAction(s);
  drawOnPicture(s, {kind, a.x, a.y, b.x, b.y});
  endAction(s);
}

Corners pickCorners(PaintState& s) {
  const Point first = pickFirst(s, "Primera esquina...");
  const Point second = pick(s, "Segunda esquina...");
  return {first, second};
}

}  // namespace

int32_t integerSquareRoot(int32_t s) {
  if (s <= 0) return 0;
  int32_t r = 0;
  // Bit by bit from the top: exact for every 31-bit value.
  for (int32_t bit = 1 << 15; bit > 0; bit >>= 1) {
    const int32_t t = r | bit;
    if (static_cast<int64_t>(t) * t <= s) r = t;
  }
  return r;
}

int16_t circleRadius(int cx, int cy, int rx, int ry) {
  const int32_t dx = cx - rx;
  const int32_t dy = cy - ry;
  const int32_t s = dx * dx + dy * dy;
  if (s < 1) return 0;
  return static_cast<int16_t>(integerSquareRoot(s));
}

void freehandPen(PaintState& s) {
  s.statusText = kPenHelp;
  showStatus(s.statusText);
  s.penDown = true;
  beginAction(s);  // a stroke: from the pen's start or lowering to its raising
  while (s.lastKey != kt::key::kEscape) {
    const Point previous{s.cursorX, s.cursorY};
    const bool wasDown = s.penDown;
    cursorStep(s, Reader::kPen);
    // During a stroke Ctrl+Z ends it, as Escape: the next one takes it back.
    if (s.penDown && s.lastKey == kt::key::kCtrlZ) s.lastKey = kt::key::kEscape;
    if (!wasDown && s.penDown) beginAction(s);
    const std::string before = s.statusText;
    s.statusText = s.penDown ? kPenDownText : kPenUpText;
    const bool rewritten = before != s.statusText;
    if (rewritten) showStatus(s.statusText);
    if (s.penDown) {
      if (rewritten) {
        // The status line left the whole screen and black in force.
        useDrawingArea();
        bgi::SetColor(drawingColor(s));
      }
      drawOnPicture(s, {Shape::Kind::kLine, s.cursorX, s.cursorY, previous.x, previous.y});
    }
    if (wasDown && !s.penDown) endAction(s);
    // With the pen up no stroke is going: the history keys work.
    if (!s.penDown && isHistoryKey(s.lastKey)) {
      historyKey(s, s.lastKey, bgi::White);
      restoreDrawingState(s);
    }
  }
  endAction(s);  // the end of the pass ends a stroke still going
}

void drawLineShape(PaintState& s) {
  s.penDown = false;
  const Point first = pickFirst(s, "Primer punto...");
  const Point second = pick(s, "Segundo punto...");
  if (!abandoned(s)) drawAction(s, Shape::Kind::kLine, first, second);
  endPass();
}

void drawCircleShape(PaintState& s) {
  s.penDown = false;
  const Point centre = pickFirst(s, "Centro...");
  const Point onRadius = pick(s, "Radio...");
  const int radius = circleRadius(centre.x, centre.y, onRadius.x, onRadius.y);
  if (!abandoned(s)) drawAction(s, Shape::Kind::kCircle, centre, {static_cast<int16_t>(radius), 0});
  endPass();
}

void drawEllipseShape(PaintState& s) {
  s.penDown = false;
  const Point centre = pickFirst(s, "Centro...");
  const Point horizontal = pick(s, "Radio horizontal...", Reader::kMiddlePick);
  const Point vertical = pick(s, "Radio vertical...");
  // Only the x distance of the one point and the y distance of the other count.
  const int xRadius = std::abs(centre.x - horizontal.x);
  const int yRadius = std::abs(centre.y - vertical.y);
  if (!abandoned(s))
    drawAction(s, Shape::Kind::kEllipse, centre, {static_cast<int16_t>(xRadius), static_cast<int16_t>(yRadius)});
  endPass();
}

void drawRectangleShape(PaintState& s) {
  s.penDown = false;
  const Corners c = pickCorners(s);
  if (!abandoned(s)) drawAction(s, Shape::Kind::kRectangle, c.first, c.second);
  endPass();
}

void drawFilledBox(PaintState& s) {
  s.penDown = false;
  const Corners c = pickCorners(s);
  // The readout of the last step left its own fill style behind.
  bgi::SetFillStyle(s.currentPattern, drawingColor(s));
  if (!abandoned(s)) drawAction(s, Shape::Kind::kBar, c.first, c.second);
  endPass();
}

void drawEraser(PaintState& s) {
  s.penDown = false;
  const Corners c = pickCorners(s);
  bgi::SetFillStyle(bgi::SolidFill, bgi::Black);
  if (!abandoned(s)) drawAction(s, Shape::Kind::kBar, c.first, c.second);
  endPass();
}

void drawWithTool(PaintState& s) {
  drawFrame(kDrawingAreaFrame, bgi::White);
  useDrawingArea();
  bgi::SetFillStyle(s.currentPattern, drawingColor(s));
  bgi::SetLineStyle(bgi::SolidLn, 1, s.currentThickness == 1 ? bgi::NormWidth : bgi::ThickWidth);
  s.lastKey = 0;
  while (s.lastKey != kt::key::kEscape) {
    switch (s.currentTool) {
      case 1: freehandPen(s); break;
      case 2: drawLineShape(s); break;
      case 3: drawCircleShape(s); break;
      case 4: drawEllipseShape(s); break;
      case 5: drawRectangleShape(s); break;
      case 6: drawFilledBox(s); break;
      case 7: drawEraser(s); break;
      default: s.lastKey = kt::key::kEscape; break;
    }
  }
  drawFrame(kDrawingAreaFrame, bgi::Cyan);
}

}  // namespace paint
