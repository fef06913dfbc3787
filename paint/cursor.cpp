#include "paint/cursor.h"

#include <string>

#include "paint/history.h"
#include "paint/panels.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

namespace {

constexpr int kMinX = 1;
constexpr int kMaxX = 571;
constexpr int kMinY = 1;
constexpr int kMaxY = 391;
// The drawing area's viewport on the screen (useDrawingArea).
constexpr int kDrawingLeft = 66;
constexpr int kDrawingTop = 1;

const std::string kColumnLabel(1, '\x1a');  // right arrow
const std::string kRowLabel(1, '\x19');     // down arrow

void showPosition(const PaintState& s) {
  useCoordinateBox();
  const std::string column = std::to_string(s.nextX);
  const std::string row = std::to_string(s.nextY);
  bgi::SetColor(bgi::White);
  bgi::OutTextXY(12, 12, kColumnLabel);
  bgi::OutTextXY(12, 35, kRowLabel);
  // Wipe the old numbers so a shorter one leaves no stale digit.
  bgi::SetFillStyle(bgi::SolidFill, bgi::Black);
  bgi::Bar(30, 12, 60, 21);
  bgi::Bar(30, 35, 60, 44);
  bgi::OutTextXY(30, 12, column);
  bgi::OutTextXY(30, 35, row);
  kt::cursorIsAt(kDrawingLeft + s.nextX, kDrawingTop + s.nextY);
}

void applyKey(PaintState& s) {
  const int x = s.cursorX;
  const int y = s.cursorY;
  int nx = s.nextX;
  int ny = s.nextY;
  // clang-format off
  switch (s.lastKey) {
    case kt::key::kHome: nx = x - 1; ny = y - 1; break;
    case kt::key::kUp: ny = y - 1; break;
    case kt::key::kPageUp: nx = x + 1; ny = y - 1; break;
    case kt::key::kLeft: nx = x - 1; break;
    case kt::key::kRight: nx = x + 1; break;
    case kt::key::kEnd: nx = x - 1; ny = y + 1; break;
    case kt::key::kDown: ny = y + 1; break;
    case kt::key::kPageDown: nx = x + 1; ny = y + 1; break;
    case kt::key::kInsert: s.penDown = true; break;
    case kt::key::kDelete: s.penDown = false; break;
    default: break;
  }
  // clang-format on
  if (ny < kMinY) ny = kMinY;
  if (ny > kMaxY) ny = kMaxY;
  if (nx > kMaxX) nx = kMaxX;
  if (nx < kMinX) nx = kMinX;
  s.nextX = static_cast<int16_t>(nx);
  s.nextY = static_cast<int16_t>(ny);
}

}  // namespace

void cursorStep(PaintState& s) {
  if (s.cursorFirstStep) {
    s.nextX = s.cursorX;
    s.nextY = s.cursorY;
    s.cursorFirstStep = false;
  }
  showPosition(s);
  useDrawingArea();
  s.lastKey = kt::readKey();
  applyKey(s);

  const int color = drawingColor(s);
  bgi::PutPixel(s.cursorX, s.cursorY, s.pixelUnderCursor);
  s.pixelUnderCursor = static_cast<uint8_t>(bgi::GetPixel(s.nextX, s.nextY));
  showCursorAt(s, s.nextX, s.nextY);
  bgi::SetColor(color);
  useDrawingArea();
  s.cursorX = s.nextX;
  s.cursorY = s.nextY;
}

void showCursorAt(const PaintState& s, int x, int y) {
  const int color = drawingColor(s);
  bgi::PutPixel(x, y, color);
  // Over its own colour the cursor would vanish: show it one colour lower.
  if (s.pixelUnderCursor == color) bgi::PutPixel(x, y, (s.pixelUnderCursor + 15) % 16);
}

void restoreDrawingState(const PaintState& s) {
  useDrawingArea();
  bgi::SetLineStyle(bgi::SolidLn, 1, s.currentThickness == 1 ? bgi::NormWidth : bgi::ThickWidth);
  bgi::SetColor(drawingColor(s));
}

void pickPoint(PaintState& s, const std::string& prompt, bool historyKeys) {
  s.statusText = prompt.substr(0, kMaxText);
  showStatus(s.statusText);
  // A confirmed point must not confirm the next one too.
  if (s.lastKey == kt::key::kEnter) s.lastKey = 0;
  while (s.lastKey != kt::key::kEnter && s.lastKey != kt::key::kEscape) {
    cursorStep(s);
    if (historyKeys && isHistoryKey(s.lastKey)) {
      historyKey(s, s.lastKey, bgi::White);
      restoreDrawingState(s);
    }
  }
}

}  // namespace paint
