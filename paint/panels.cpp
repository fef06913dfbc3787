#include "paint/panels.h"

#include "platform/bgi.h"

namespace paint {

namespace {

void normalLines() { bgi::SetLineStyle(bgi::SolidLn, 1, bgi::NormWidth); }
void thickLines() { bgi::SetLineStyle(bgi::SolidLn, 1, bgi::ThickWidth); }

void fillButton(PanelButton& b, int n, int left, int top, int right, int bottom) {
  b.index = static_cast<int16_t>(n);
  b.left = static_cast<int16_t>(left);
  b.top = static_cast<int16_t>(top);
  b.right = static_cast<int16_t>(right);
  b.bottom = static_cast<int16_t>(bottom);
}

// Colour and pattern buttons share two columns: odd numbers left, even right.
int columnLeft(int n) { return n % 2 == 1 ? 5 : 35; }

}  // namespace

void useFullScreen() { bgi::SetViewPort(0, 0, 639, 479, false); }
void useDrawingArea() { bgi::SetViewPort(66, 1, 638, 393, true); }
void useCoordinateBox() { bgi::SetViewPort(1, 400, 62, 458, false); }

void drawFrame(int left, int top, int right, int bottom, int color) {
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

void drawButton(const PanelButton& b) {
  drawButton(b.left, b.top, b.right, b.bottom, b.fillPattern, b.fillColor);
}

void drawButtonPressed(const PanelButton& b) {
  drawButtonPressed(b.left, b.top, b.right, b.bottom, b.fillPattern, b.fillColor);
}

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
    default:
      break;
  }
}

void drawScreenLayout() {
  bgi::SetFillStyle(bgi::HatchFill, bgi::Cyan);
  bgi::Bar(0, 0, 64, 398);
  bgi::Bar(65, 399, 639, 459);
  bgi::SetFillStyle(bgi::SolidFill, bgi::Cyan);
  bgi::Bar(0, 460, 639, 479);
  for (const FrameRect& r : {kColorPanelFrame, kPatternPanelFrame, kCoordinateBoxFrame, kThicknessPanelFrame,
                             kToolPanelFrame, kDrawingAreaFrame, kStatusLineFrame}) {
    drawFrame(r, bgi::Cyan);
  }
}

void buildColorButtons(PaintState& s) {
  for (int n = 1; n <= kColorCount; ++n) {
    PanelButton& b = s.colorButtons[n];
    const int top = 5 + 30 * ((n - 1) / 2);
    fillButton(b, n, columnLeft(n), top, columnLeft(n) + 20, top + 20);
    b.fillColor = static_cast<int16_t>(n - 1);
    b.fillPattern = bgi::SolidFill;
    b.toolNumber = 0;
    b.icon = 0;
  }
}

void buildPatternButtons(PaintState& s, int color) {
  for (int n = 1; n <= kPatternCount; ++n) {
    PanelButton& b = s.patternButtons[n];
    const int top = 250 + 30 * ((n - 1) / 2);
    fillButton(b, n, columnLeft(n), top, columnLeft(n) + 20, top + 20);
    b.fillColor = static_cast<int16_t>(color);
    b.fillPattern = static_cast<int16_t>(n);
    b.toolNumber = 0;
    b.icon = 0;
  }
}

void buildThicknessButtons(PaintState& s) {
  for (int n = 1; n <= kThicknessCount; ++n) {
    PanelButton& b = s.thicknessButtons[n];
    const int top = 400 + 30 * (n - 1);
    fillButton(b, n, 70, top, 120, top + 25);
    b.fillColor = bgi::Cyan;
    b.fillPattern = bgi::SolidFill;
    b.icon = static_cast<int16_t>(n);
  }
}

void buildToolButtons(PaintState& s) {
  for (int n = 1; n <= kToolCount; ++n) {
    PanelButton& b = s.toolButtons[n];
    const int left = 155 + 60 * (n - 1);
    // The exit button is wider, to hold "Salir" and "al SO".
    const int right = n == kExitTool ? 620 : left + 40;
    fillButton(b, n, left, 410, right, 450);
    b.fillColor = bgi::Cyan;
    b.fillPattern = bgi::SolidFill;
    b.toolNumber = static_cast<int16_t>(n);
    b.icon = static_cast<int16_t>(n + 2);
  }
}

void drawColorPanel(const PaintState& s) {
  for (int n = 1; n <= kColorCount; ++n) drawButton(s.colorButtons[n]);
  drawButtonPressed(s.colorButtons[s.currentColor]);
}

void drawPatternPanel(const PaintState& s) {
  for (int n = 1; n <= kPatternCount; ++n) drawButton(s.patternButtons[n]);
  drawButtonPressed(s.patternButtons[s.currentPattern]);
}

void drawThicknessPanel(const PaintState& s) {
  for (int n = 1; n <= kThicknessCount; ++n) {
    const PanelButton& b = s.thicknessButtons[n];
    drawButton(b.left, b.top, b.right, b.bottom, bgi::SolidFill, bgi::Cyan);
    drawIcon(b.icon);
  }
  const PanelButton& c = s.thicknessButtons[s.currentThickness];
  drawButtonPressed(c.left, c.top, c.right, c.bottom, bgi::SolidFill, bgi::Cyan);
  drawIcon(c.icon);
}

void drawToolPanel(const PaintState& s) {
  for (int n = 1; n <= kToolCount; ++n) {
    const PanelButton& b = s.toolButtons[n];
    drawButton(b.left, b.top, b.right, b.bottom, bgi::SolidFill, bgi::Cyan);
    drawIcon(n + 2);
  }
  const PanelButton& c = s.toolButtons[s.currentTool];
  drawButtonPressed(c.left, c.top, c.right, c.bottom, bgi::SolidFill, bgi::Cyan);
  drawIcon(c.icon);
}

void showStatus(const std::string& text) {
  const std::string copy = text.substr(0, kMaxText);
  useFullScreen();
  bgi::SetFillStyle(bgi::SolidFill, bgi::Cyan);
  bgi::SetColor(bgi::Black);
  bgi::Bar(0, 460, 639, 479);
  bgi::OutTextXY(5, 464, copy);
}

}  // namespace paint
