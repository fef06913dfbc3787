#include "paint/selectors.h"

#include "paint/panels.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

namespace {

// What sets one selector apart from the others; the loop is the same.
struct Selector {
  FrameRect frame;  // white while the selector runs
  int count;        // its values are 1..count, wrapping at both ends
  int8_t PaintState::*current;
  int8_t PaintState::*shown;  // the button shown pressed
  PanelButton* (*buttons)(PaintState& s);
  bool iconsOnFaces;                   // each face's icon right after the face
  void (*afterChange)(PaintState& s);  // after both faces are drawn, if any
  void (*afterClose)(PaintState& s);   // after the frame is cyan again, if any
};

// The pattern faces always show the drawing colour.
void refillPatterns(PaintState& s) {
  buildPatternButtons(s, drawingColor(s));
  drawPatternPanel(s);
}

void redrawThicknessIcons(PaintState&) {
  drawIcon(1);
  drawIcon(2);
}

// Only the tool chosen when the panel closes counts.
void quitOnExitTool(PaintState& s) {
  if (s.currentTool == kExitTool) s.quitRequested = true;
}

// Numbered as F1..F4 open them; entry 0 is unused.
const Selector kSelectors[] = {
    {},
    {kColorPanelFrame, kColorCount, &PaintState::currentColor, &PaintState::previousColor,
     [](PaintState& s) -> PanelButton* { return s.colorButtons; }, false, refillPatterns, nullptr},
    {kPatternPanelFrame, kPatternCount, &PaintState::currentPattern, &PaintState::previousPattern,
     [](PaintState& s) -> PanelButton* { return s.patternButtons; }, false, nullptr, nullptr},
    {kThicknessPanelFrame, kThicknessCount, &PaintState::currentThickness, &PaintState::previousThickness,
     [](PaintState& s) -> PanelButton* { return s.thicknessButtons; }, false, redrawThicknessIcons, nullptr},
    {kToolPanelFrame, kToolCount, &PaintState::currentTool, &PaintState::previousTool,
     [](PaintState& s) -> PanelButton* { return s.toolButtons; }, true, nullptr, quitOnExitTool},
};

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

void runSelector(PaintState& s, const Selector& sel) {
  int8_t& current = s.*sel.current;
  int8_t& shown = s.*sel.shown;
  const PanelButton* buttons = sel.buttons(s);
  useFullScreen();
  drawFrame(sel.frame, bgi::White);
  s.lastKey = 0;
  while (s.lastKey != kt::key::kEscape) {
    s.lastKey = kt::readKey();
    current = stepSelection(shown, s.lastKey, sel.count);
    if (current == shown) continue;
    if (sel.iconsOnFaces) {
      drawButtonWithIcon(buttons[shown]);
      drawButtonPressedWithIcon(buttons[current]);
    } else {
      drawButton(buttons[shown]);
      drawButtonPressed(buttons[current]);
    }
    shown = current;
    if (sel.afterChange) sel.afterChange(s);
  }
  drawFrame(sel.frame, bgi::Cyan);
  if (sel.afterClose) sel.afterClose(s);
}

}  // namespace

void selectColor(PaintState& s) { runSelector(s, kSelectors[1]); }
void selectPattern(PaintState& s) { runSelector(s, kSelectors[2]); }
void selectThickness(PaintState& s) { runSelector(s, kSelectors[3]); }
void selectTool(PaintState& s) { runSelector(s, kSelectors[4]); }

}  // namespace paint
