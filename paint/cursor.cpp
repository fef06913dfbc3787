#include "paint/cursor.h"

#include <string>

#include "paint/history.h"
#include "paint/panels.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

namespace {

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
  kt::cursorIsAt(kDrawingAreaView.left + s.nextX, kDrawingAreaView.top + s.nextY);
}

void applyCommand(PaintState& s, const Command& c) {
  const int x = s.cursorX;
  const int y = s.cursorY;
  int nx = s.nextX;
  int ny = s.nextY;
  // The pointer's move goes where the arrows would have taken the cursor.
  if (c.kind == Command::Kind::kCursorTo) {
    nx = c.x;
    ny = c.y;
  }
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
  if (ny < kCursorMinY) ny = kCursorMinY;
  if (ny > kCursorMaxY) ny = kCursorMaxY;
  if (nx > kCursorMaxX) nx = kCursorMaxX;
  if (nx < kCursorMinX) nx = kCursorMinX;
  s.nextX = static_cast<int16_t>(nx);
  s.nextY = static_cast<int16_t>(ny);
}

}  // namespace

void cursorStep(PaintState& s, Reader reader) {
  if (s.cursorFirstStep) {
    s.nextX = s.cursorX;
    s.nextY = s.cursorY;
    s.cursorFirstStep = false;
  }
  showPosition(s);
  useDrawingArea();
  const Command c = nextCommand(s, reader);
  s.lastKey = c.kind == Command::Kind::kKey ? c.key : 0;
  applyCommand(s, c);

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
  // A colour of 0 over 0 wraps round to (0 + 15) % 16 = 15.
  bgi::PutPixel(x, y, color);
  // Over its own colour the cursor would vanish: show it one colour lower.
  if (s.pixelUnderCursor == color) bgi::PutPixel(x, y, (s.pixelUnderCursor + 15) % 16);
}

void restoreDrawingState(const PaintState& s) {
  useDrawingArea();
  bgi::SetLineStyle(bgi::SolidLn, 1, s.currentThickness == 1 ? bgi::NormWidth : bgi::ThickWidth);
  bgi::SetColor(drawingColor(s));
}

void pickPoint(PaintState& s, const std::string& prompt, Reader reader) {
  s.statusText = prompt.substr(0, kMaxText);
  showStatus(s.statusText);
  // A confirmed point must not confirm the next one too.
  if (s.lastKey == kt::key::kEnter) s.lastKey = 0;
  while (s.lastKey != kt::key::kEnter && s.lastKey != kt::key::kEscape) {
    cursorStep(s, reader);
    if (reader != Reader::kFirstPick) {
      // With a point of the shape taken, Ctrl+Z gives the shape up.
      if (s.lastKey == kt::key::kCtrlZ) s.lastKey = kt::key::kEscape;
    } else if (isHistoryKey(s.lastKey)) {
      historyKey(s, s.lastKey, bgi::White);
      restoreDrawingState(s);
    }
  }
}

}  // namespace paint
