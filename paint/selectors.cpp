#include "paint/selectors.h"

#include <string>

#include "paint/panels.h"
#include "paint/pointer.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

namespace {

// What a selector draws on a change besides the old face plain and the new
// one pressed.
enum class OnChange : uint8_t {
  kNothing,
  kRefillPatterns,  // the pattern faces in the new drawing colour
  kThicknessIcons,  // icons 1 and 2 again, after both faces
  kFaceIcons,       // each face's icon right after the face
};

// What sets one selector apart from the others, besides its panel's table
// and selection; the loop is the same. Data, not hooks: in the browser build
// Asyncify must take every indirect call for one that may sleep.
struct Selector {
  FrameRect frame;  // white while the selector runs
  int count;        // its values are 1..count, wrapping at both ends
  OnChange onChange;
  bool exitToolQuits;  // closing on the exit tool ends the main loop
};

// Numbered as F1..F4 open them; entry 0 is unused.
constexpr Selector kSelectors[] = {
    {},
    {kColorPanelFrame, kColorCount, OnChange::kRefillPatterns, false},
    {kPatternPanelFrame, kPatternCount, OnChange::kNothing, false},
    {kThicknessPanelFrame, kThicknessCount, OnChange::kThicknessIcons, false},
    {kToolPanelFrame, kToolCount, OnChange::kFaceIcons, true},
};

// Numbered from 1 as the buttons are; code page 437.
const char* const kColorNames[kColorCount + 1] = {
    "",           "negro",      "azul",          "verde",       "cian",       "rojo",
    "magenta",    "marr\xa2n",  "gris claro",    "gris oscuro", "azul claro", "verde claro",
    "cian claro", "rojo claro", "magenta claro", "amarillo",    "blanco"};
const char* const kToolNames[kToolCount + 1] = {
    "", "l\xa0piz", "l\xa1nea", "c\xa1rculo", "elipse", "rect\xa0ngulo", "caja", "goma", "salir al SO"};

// The place of a panel's button on the screen: the middle of its face.
void pointAtButton(const PanelButton& b) { kt::cursorIsAt((b.left + b.right) / 2, (b.top + b.bottom) / 2); }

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

// buttons is the panel's table; current and shown are its selection and the
// button shown pressed (the panel's previous*). A button the pointer chose
// is drawn as the arrows' way to it would leave it.
void runSelector(PaintState& s, int panel, const PanelButton* buttons, int8_t& current, int8_t& shown) {
  const Selector& sel = kSelectors[panel];
  useFullScreen();
  drawFrame(sel.frame, bgi::White);
  pointAtButton(buttons[shown]);
  s.lastKey = 0;
  while (s.lastKey != kt::key::kEscape) {
    const Command c = nextCommand(s, Reader::kPanel, panel);
    s.lastKey = c.kind == Command::Kind::kKey ? c.key : 0;
    current = c.kind == Command::Kind::kChoose ? static_cast<int8_t>(c.x) : stepSelection(shown, s.lastKey, sel.count);
    if (current == shown) continue;
    if (sel.onChange == OnChange::kFaceIcons) {
      drawButtonWithIcon(buttons[shown]);
      drawButtonPressedWithIcon(buttons[current]);
    } else {
      drawButton(buttons[shown]);
      drawButtonPressed(buttons[current]);
    }
    shown = current;
    pointAtButton(buttons[current]);
    describeChoice(s);
    if (sel.onChange == OnChange::kRefillPatterns) {
      buildPatternButtons(s, drawingColor(s));
      drawPatternPanel(s);
    } else if (sel.onChange == OnChange::kThicknessIcons) {
      drawIcon(1);
      drawIcon(2);
    }
  }
  drawFrame(sel.frame, bgi::Cyan);
  // Only the tool chosen when the panel closes counts.
  if (sel.exitToolQuits && current == kExitTool) s.quitRequested = true;
}

}  // namespace

void describeChoice(const PaintState& s) {
  kt::describeScreen("choice", std::string("Color: ") + kColorNames[s.currentColor] + ", trama " +
                                   std::to_string(s.currentPattern) + ", grosor " +
                                   (s.currentThickness == 1 ? "fino" : "grueso") +
                                   ", objeto: " + kToolNames[s.currentTool]);
}

void selectColor(PaintState& s) { runSelector(s, 1, s.colorButtons, s.currentColor, s.previousColor); }
void selectPattern(PaintState& s) { runSelector(s, 2, s.patternButtons, s.currentPattern, s.previousPattern); }
void selectThickness(PaintState& s) { runSelector(s, 3, s.thicknessButtons, s.currentThickness, s.previousThickness); }
void selectTool(PaintState& s) { runSelector(s, 4, s.toolButtons, s.currentTool, s.previousTool); }

}  // namespace paint
