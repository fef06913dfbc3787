#include "paint/program.h"

#include "paint/panels.h"
#include "paint/tools.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

namespace {

const std::string kMenuLine =
    "   F1 Color       F2 Trama        F3 Grosor       F4 Objeto       F5 Dibujar";

int randomBelow(int n) { return static_cast<int>(kt::randomBelow(static_cast<uint32_t>(n))); }

// The selectors' arrow keys: -1 back, +1 forward, 0 for every other key.
int arrowStep(kt::KeyCode k) {
  if (k == kt::key::kUp || k == kt::key::kLeft) return -1;
  if (k == kt::key::kDown || k == kt::key::kRight) return 1;
  return 0;
}

// The next selection from the one shown pressed, wrapping at both ends.
int8_t stepSelection(int8_t shown, kt::KeyCode k, int count) {
  int next = shown + arrowStep(k);
  if (next < 1) next = count;
  if (next > count) next = 1;
  return static_cast<int8_t>(next);
}

}  // namespace

void startGraphics(PaintState& s) {
  bgi::DetectGraph(s.adapter, s.mode);
  bgi::InitGraph(s.adapter, s.mode, "a:;b:;c:");
}

void showDemonstration() {
  useDrawingArea();
  kt::randomize();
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

void selectColor(PaintState& s) {
  useFullScreen();
  drawFrame(kColorPanelFrame, bgi::White);
  s.lastKey = 0;
  while (s.lastKey != kt::key::kEscape) {
    s.lastKey = kt::readKey();
    s.currentColor = stepSelection(s.previousColor, s.lastKey, kColorCount);
    if (s.currentColor == s.previousColor) continue;
    drawButton(s.colorButtons[s.previousColor]);
    drawButtonPressed(s.colorButtons[s.currentColor]);
    s.previousColor = s.currentColor;
    // The pattern faces always show the drawing colour.
    buildPatternButtons(s, drawingColor(s));
    drawPatternPanel(s);
  }
  drawFrame(kColorPanelFrame, bgi::Cyan);
}

void selectPattern(PaintState& s) {
  useFullScreen();
  drawFrame(kPatternPanelFrame, bgi::White);
  s.lastKey = 0;
  while (s.lastKey != kt::key::kEscape) {
    s.lastKey = kt::readKey();
    s.currentPattern = stepSelection(s.previousPattern, s.lastKey, kPatternCount);
    if (s.currentPattern == s.previousPattern) continue;
    drawButton(s.patternButtons[s.previousPattern]);
    drawButtonPressed(s.patternButtons[s.currentPattern]);
    s.previousPattern = s.currentPattern;
  }
  drawFrame(kPatternPanelFrame, bgi::Cyan);
}

void selectThickness(PaintState& s) {
  useFullScreen();
  drawFrame(kThicknessPanelFrame, bgi::White);
  s.lastKey = 0;
  while (s.lastKey != kt::key::kEscape) {
    s.lastKey = kt::readKey();
    s.currentThickness = stepSelection(s.previousThickness, s.lastKey, kThicknessCount);
    if (s.currentThickness == s.previousThickness) continue;
    drawButton(s.thicknessButtons[s.previousThickness]);
    drawButtonPressed(s.thicknessButtons[s.currentThickness]);
    s.previousThickness = s.currentThickness;
    drawIcon(1);
    drawIcon(2);
  }
  drawFrame(kThicknessPanelFrame, bgi::Cyan);
}

void selectTool(PaintState& s) {
  useFullScreen();
  drawFrame(kToolPanelFrame, bgi::White);
  s.lastKey = 0;
  while (s.lastKey != kt::key::kEscape) {
    s.lastKey = kt::readKey();
    s.currentTool = stepSelection(s.previousTool, s.lastKey, kToolCount);
    if (s.currentTool == s.previousTool) continue;
    drawButton(s.toolButtons[s.previousTool]);
    drawIcon(s.previousTool + 2);
    drawButtonPressed(s.toolButtons[s.currentTool]);
    drawIcon(s.currentTool + 2);
    s.previousTool = s.currentTool;
  }
  drawFrame(kToolPanelFrame, bgi::Cyan);
  // Only the tool chosen when the panel closes counts.
  if (s.currentTool == kExitTool) s.quitRequested = true;
}

void mainLoop(PaintState& s) {
  while (!s.quitRequested) {
    s.statusText = kMenuLine;
    showStatus(s.statusText);
    s.lastKey = kt::readKey();
    switch (s.lastKey) {
      case kt::key::kF1: selectColor(s); break;
      case kt::key::kF2: selectPattern(s); break;
      case kt::key::kF3: selectThickness(s); break;
      case kt::key::kF4: selectTool(s); break;
      case kt::key::kF5:
        if (s.currentTool >= 1 && s.currentTool < kExitTool) drawWithTool(s);
        break;
      default: break;
    }
  }
}

int runPaint(PaintState& s) {
  startGraphics(s);
  buildColorButtons(s);
  buildPatternButtons(s, 15);
  buildThicknessButtons(s);
  buildToolButtons(s);
  // Still the initial viewport: the whole screen.
  bgi::ClearViewPort();
  drawScreenLayout();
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
  s.penDown = true;
  s.quitRequested = false;
  showDemonstration();
  useDrawingArea();
  s.cursorY = 196;
  s.cursorX = 280;
  s.cursorFirstStep = true;
  s.pixelUnderCursor = static_cast<uint8_t>(bgi::GetPixel(280, 196));
  mainLoop(s);
  bgi::RestoreCrtMode();
  kt::clearTextScreen();
  return 0;
}

}  // namespace paint
