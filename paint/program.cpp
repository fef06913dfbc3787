/*
 * Runs the editor from its start to its exit code. runPaint reads the picture, opens the graphics
 * screen, builds the button tables and draws the panels from them, then shows the picture or, when
 * there is none, the demonstration. Control then stays in mainLoop, which hands each key to a
 * selector, a tool or a file command until one sets quitRequested. All of them work on the one
 * PaintState.
 */
#include "paint/program.h"

#include <vector>

#include "paint/drawing_area.h"
#include "paint/history.h"
#include "paint/panels.h"
#include "paint/picture.h"
#include "paint/pointer.h"
#include "paint/recovered.h"
#include "paint/selectors.h"
#include "paint/tools.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

namespace {

int randomBelow(int n) { return static_cast<int>(kt::randomBelow(static_cast<uint32_t>(n))); }

}  // namespace

void startGraphics(PaintState& s) {
  bgi::DetectGraph(s.adapter, s.mode);
  bgi::InitGraph(s.adapter, s.mode, "a:;b:;c:");
}

void showDemonstration() {
  useDrawingArea();
  kt::randomize();
  // One round is drawn even when a key is already waiting. The key that ends the loop stays
  // unread, for takeWhatEndedTheDemonstration.
  do {
    const int x = randomBelow(600);
    const int y = randomBelow(600);
    const int r = randomBelow(600);
    const int k = randomBelow(15);
    const int u = randomBelow(600);
    const int v = randomBelow(600);
    bgi::SetColor(k);
    bgi::Circle(x, y, r);
    bgi::SetColor(k - 1);
    bgi::Ellipse(x, y, 0, 360, u, v);
    bgi::SetColor(k - 2);
    bgi::Rectangle(x, y, r, k);
    bgi::SetColor(k - 3);
    bgi::Line(x, r, v, y);
    // Patterns 12..14 are refused and the box keeps the last fill style.
    bgi::SetFillStyle(k, k);
    bgi::Bar3D(x, y, v, x, 5 * k, true);
  } while (!kt::keyPressed());
  bgi::ClearViewPort();
}

void mainLoop(PaintState& s) {
  while (!s.quitRequested) {
    if (!s.statusHeld) {
      s.statusText = kMenuLine;
      showStatus(s.statusText);
    }
    // The command's kind can be ignored: inMenu queues only keys, and a leftover kCursorTo or
    // kChoose carries key 0, which matches no case.
    s.lastKey = nextCommand(s, Reader::kMenu).key;
    // A save's message stays only until this key.
    if (s.statusHeld) {
      // Released before the switch, so that a message from this key's own command can hold the
      // line again until the next key.
      s.statusHeld = false;
      s.statusText = kMenuLine;
      showStatus(s.statusText);
    }
    switch (s.lastKey) {
      case kt::key::kF1: selectColor(s); break;
      case kt::key::kF2: selectPattern(s); break;
      case kt::key::kF3: selectThickness(s); break;
      case kt::key::kF4: selectTool(s); break;
      case kt::key::kF5:
        if (s.currentTool >= 1 && s.currentTool < kExitTool) drawWithTool(s);
        break;
      case kt::key::kF6: saveDrawing(s); break;
      case kt::key::kF7: openDrawing(s); break;
      case kt::key::kF8: saveDrawingAs(s); break;
      case kt::key::kCtrlZ:
      case kt::key::kCtrlY: historyKey(s, s.lastKey, bgi::Cyan); break;
      default: break;
    }
  }
}

int runPaint(PaintState& s) {
  // A picture that can't be opened stops paint before its screen opens.
  std::vector<uint8_t> picture;
  if (!choosePicture(s, picture)) return 2;
  if (s.recoveredFrom.empty()) kt::announceRecoveryFiles(kRecoveryExtension);
  startGraphics(s);
  showDocument(s);  // the window's title names the picture from the start
  buildColorButtons(s);
  buildPatternButtons(s, 15);
  buildThicknessButtons(s);
  buildToolButtons(s);
  // Still the initial viewport: the whole screen.
  bgi::ClearViewPort();
  drawScreenLayout();
  // The previous values are what shownButton takes as the button already chosen in each panel, so
  // they start equal to the current ones.
  s.previousColor = 16;
  s.currentColor = 16;
  s.previousPattern = 1;
  s.currentPattern = 1;
  s.previousThickness = 1;
  s.currentThickness = 1;
  s.currentTool = 1;
  s.previousTool = 1;
  drawColorPanel(s);
  drawPatternPanel(s);
  drawThicknessPanel(s);
  drawToolPanel(s);
  describeChoice(s);
  s.penDown = true;
  s.quitRequested = false;
  // An opened picture takes the demonstration's place.
  startPicture(s, picture);
  if (picture.empty()) {
    showDemonstration();
    takeWhatEndedTheDemonstration(s);
  } else {
    showPicture(s);
  }
  // GetPixel below counts from the drawing area's corner: 280, 196 is screen pixel 346, 197.
  useDrawingArea();
  s.cursorY = 196;
  s.cursorX = 280;
  s.cursorFirstStep = true;
  // Read once the picture is in place and before a cursor covers the pixel.
  s.pixelUnderCursor = static_cast<uint8_t>(bgi::GetPixel(280, 196));
  mainLoop(s);
  keepUnsavedPicture(s);
  bgi::RestoreCrtMode();
  kt::clearTextScreen();
  return 0;
}

}  // namespace paint
