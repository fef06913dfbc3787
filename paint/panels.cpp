/*
 * Draws the fixed parts of the editor's screen through bgi: the background and frames, the four
 * button panels and the status line. The build functions fill the button tables in PaintState, and
 * the panel functions read them, so a table must be built before its panel is drawn. Button and
 * icon functions work in screen coordinates but choose no viewport, so the full-screen one must
 * already be in force. Viewport, colour, line and fill style are shared bgi state left changed
 * here; drawing on the picture afterwards needs them set again, as restoreDrawingState does for
 * all but the fill.
 */
#include "paint/panels.h"

#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

namespace {

void normalLines() { bgi::SetLineStyle(bgi::SolidLn, 1, bgi::NormWidth); }
void thickLines() { bgi::SetLineStyle(bgi::SolidLn, 1, bgi::ThickWidth); }

// Entry n of a table: its number, its face and the face's fill style.
void placeButton(PanelButton& b, int n, const FrameRect& face, int fillPattern, int fillColor) {
  b.index = static_cast<int16_t>(n);
  b.left = static_cast<int16_t>(face.left);
  b.top = static_cast<int16_t>(face.top);
  b.right = static_cast<int16_t>(face.right);
  b.bottom = static_cast<int16_t>(face.bottom);
  b.fillColor = static_cast<int16_t>(fillColor);
  b.fillPattern = static_cast<int16_t>(fillPattern);
}

// Every entry of a panel plain, then the chosen one pressed, each with its icon.
void drawPanel(const PanelButton* table, int count, int pressed) {
  for (int n = 1; n <= count; ++n) drawButtonWithIcon(table[n]);
  // The pressed look covers the plain one on the same rectangle. pressed indexes the table
  // directly, so it must lie in 1..count.
  drawButtonPressedWithIcon(table[pressed]);
}

}  // namespace

void useFullScreen() { bgi::SetViewPort(0, 0, 639, 479, false); }
void useDrawingArea() {
  const FrameRect& v = kDrawingAreaView;
  // Clipping is on only for this viewport, so a shape that runs past the picture's edge can't mark
  // the panels around it.
  bgi::SetViewPort(v.left, v.top, v.right, v.bottom, true);
}
void useCoordinateBox() { bgi::SetViewPort(1, 400, 62, 458, false); }

void drawFrame(int left, int top, int right, int bottom, int color) {
  // Frames are given in screen coordinates, so this switches the viewport itself and leaves the
  // full-screen one in force.
  useFullScreen();
  bgi::SetColor(color);
  thickLines();
  bgi::Line(left, top, right, top);
  bgi::Line(left, bottom, left, top);
  bgi::Line(right, top, right, bottom);
  bgi::Line(right, bottom, left, bottom);
}

void drawButton(int left, int top, int right, int bottom, int fillPattern, int fillColor) {
  bgi::SetFillStyle(fillPattern, fillColor);
  bgi::Bar(left, top, right, bottom);
  thickLines();
  bgi::SetColor(bgi::Cyan);
  bgi::Line(left, bottom, right, bottom);
  bgi::Line(right, bottom, right, top);
  bgi::Line(right, top, left, top);
  bgi::Line(left, top, left, bottom);
}

// Black along the top and left with white along the bottom and right makes the face look sunken.
void drawButtonPressed(int left, int top, int right, int bottom, int fillPattern, int fillColor) {
  bgi::SetFillStyle(fillPattern, fillColor);
  bgi::Bar(left, top, right, bottom);
  thickLines();
  bgi::SetColor(bgi::Black);
  bgi::Line(left, top, right, top);
  bgi::Line(left, top, left, bottom);
  // White last, so it wins at the bottom-left and top-right corners.
  bgi::SetColor(bgi::White);
  bgi::Line(left, bottom, right, bottom);
  bgi::Line(right, bottom, right, top);
}

void drawButton(const PanelButton& b) { drawButton(b.left, b.top, b.right, b.bottom, b.fillPattern, b.fillColor); }

void drawButtonPressed(const PanelButton& b) {
  drawButtonPressed(b.left, b.top, b.right, b.bottom, b.fillPattern, b.fillColor);
}

// Colour and pattern buttons have no icon (0); drawIcon would still set black.
void drawButtonWithIcon(const PanelButton& b) {
  drawButton(b);
  if (b.icon != 0) drawIcon(b.icon);
}

void drawButtonPressedWithIcon(const PanelButton& b) {
  drawButtonPressed(b);
  if (b.icon != 0) drawIcon(b.icon);
}

// Each icon has its own fixed screen position, matching the one button that carries it; moving a
// button's face does not move its icon. A button just drawn leaves thick lines in force, so an
// icon with thin lines has to ask for them.
void drawIcon(int icon) {
  bgi::SetColor(bgi::Black);
  switch (icon) {
    case 1:
      normalLines();
      bgi::Line(75, 413, 115, 413);
      break;
    case 2:
      thickLines();
      bgi::Line(75, 442, 115, 442);
      break;
    case 3:
      thickLines();
      bgi::Line(160, 440, 190, 440);
      normalLines();
      bgi::Line(165, 442, 190, 415);
      bgi::Line(168, 440, 193, 417);
      break;
    case 4:
      thickLines();
      bgi::Line(225, 415, 250, 445);
      normalLines();
      bgi::Line(221, 442, 245, 418);
      break;
    case 5:
      normalLines();
      bgi::Circle(295, 430, 12);
      break;
    case 6:
      normalLines();
      bgi::Ellipse(355, 430, 0, 360, 15, 8);
      break;
    case 7:
      normalLines();
      bgi::Rectangle(400, 420, 430, 440);
      break;
    case 8:
      bgi::SetFillStyle(bgi::LtBkSlashFill, bgi::LightBlue);
      bgi::Bar(460, 420, 490, 440);
      break;
    case 9:
      normalLines();
      bgi::SetFillStyle(bgi::SolidFill, bgi::Blue);
      bgi::Bar3D(520, 430, 530, 440, 20, true);
      break;
    case 10:
      bgi::OutTextXY(578, 420, "Salir");
      bgi::OutTextXY(578, 430, "al SO");
      break;
    default: break;
  }
}

void drawScreenLayout() {
  bgi::SetFillStyle(bgi::HatchFill, bgi::Cyan);
  bgi::Bar(0, 0, 64, 398);
  bgi::Bar(65, 399, 639, 459);
  bgi::SetFillStyle(bgi::SolidFill, bgi::Cyan);
  bgi::Bar(0, 460, 639, 479);
  // Frames come after the fills, which would otherwise paint over their lines.
  for (const FrameRect& r : {kColorPanelFrame, kPatternPanelFrame, kCoordinateBoxFrame, kThicknessPanelFrame,
                             kToolPanelFrame, kDrawingAreaFrame, kStatusLineFrame}) {
    drawFrame(r, bgi::Cyan);
  }
}

void buildColorButtons(PaintState& s) {
  for (int n = 1; n <= kColorCount; ++n) {
    PanelButton& b = s.colorButtons[n];
    // Button n carries colour n - 1, the same shift as drawingColor: button 1 is black (0) and
    // button 16 is white (15).
    placeButton(b, n, colorButtonFace(n), bgi::SolidFill, n - 1);
    b.toolNumber = 0;
    b.icon = 0;
  }
}

void buildPatternButtons(PaintState& s, int color) {
  for (int n = 1; n <= kPatternCount; ++n) {
    PanelButton& b = s.patternButtons[n];
    // The button's number is also its bgi fill style, from 1 (solid) to 10. The colour is stored
    // in each entry, so another colour shows only once the table is built again.
    placeButton(b, n, patternButtonFace(n), n, color);
    b.toolNumber = 0;
    b.icon = 0;
  }
}

// A thickness button's toolNumber is left as it was.
void buildThicknessButtons(PaintState& s) {
  for (int n = 1; n <= kThicknessCount; ++n) {
    PanelButton& b = s.thicknessButtons[n];
    placeButton(b, n, thicknessButtonFace(n), bgi::SolidFill, bgi::Cyan);
    b.icon = static_cast<int16_t>(n);
  }
}

void buildToolButtons(PaintState& s) {
  for (int n = 1; n <= kToolCount; ++n) {
    PanelButton& b = s.toolButtons[n];
    placeButton(b, n, toolButtonFace(n), bgi::SolidFill, bgi::Cyan);
    b.toolNumber = static_cast<int16_t>(n);
    // Icons 1 and 2 belong to the thickness buttons, so tools start at 3: tool 1 gets icon 3, and
    // tool 8, kExitTool, gets icon 10.
    b.icon = static_cast<int16_t>(n + 2);
  }
}

void drawColorPanel(const PaintState& s) { drawPanel(s.colorButtons, kColorCount, s.currentColor); }
void drawPatternPanel(const PaintState& s) { drawPanel(s.patternButtons, kPatternCount, s.currentPattern); }
void drawThicknessPanel(const PaintState& s) { drawPanel(s.thicknessButtons, kThicknessCount, s.currentThickness); }
void drawToolPanel(const PaintState& s) { drawPanel(s.toolButtons, kToolCount, s.currentTool); }

void showStatus(const std::string& text) {
  const std::string copy = text.substr(0, kMaxText);
  useFullScreen();
  bgi::SetFillStyle(bgi::SolidFill, bgi::Cyan);
  bgi::SetColor(bgi::Black);
  // The bar wipes the whole line first, so a shorter text leaves nothing of a longer one.
  bgi::Bar(0, 460, 639, 479);
  bgi::OutTextXY(5, 464, copy);
  kt::describeScreen("status", copy);
}

}  // namespace paint
