// The fixed screen of the editor: framed regions, viewports, the four button
// panels with their icons, and the status line.
#pragma once
#include <string>

#include "paint/paint_state.h"

namespace paint {

void useFullScreen();
void useDrawingArea();
void useCoordinateBox();

void drawFrame(int left, int top, int right, int bottom, int color);
void drawButton(int left, int top, int right, int bottom, int fillPattern, int fillColor);
void drawButtonPressed(int left, int top, int right, int bottom, int fillPattern, int fillColor);
void drawIcon(int icon);
void drawScreenLayout();

void buildColorButtons(PaintState& s);
void buildPatternButtons(PaintState& s, int color);
void buildThicknessButtons(PaintState& s);
void buildToolButtons(PaintState& s);

void drawColorPanel(const PaintState& s);
void drawPatternPanel(const PaintState& s);
void drawThicknessPanel(const PaintState& s);
void drawToolPanel(const PaintState& s);

void showStatus(const std::string& text);

// Screen rectangles, corners included: the frames of the regions, and the
// faces of the buttons, which the table builders, the selectors and the
// tools draw with.
struct FrameRect {
  int left, top, right, bottom;
};
constexpr FrameRect kColorPanelFrame{0, 0, 63, 243};
constexpr FrameRect kPatternPanelFrame{0, 245, 63, 395};
constexpr FrameRect kCoordinateBoxFrame{0, 397, 63, 459};
constexpr FrameRect kThicknessPanelFrame{65, 397, 124, 459};
constexpr FrameRect kToolPanelFrame{126, 397, 639, 459};
constexpr FrameRect kDrawingAreaFrame{65, 0, 639, 395};
constexpr FrameRect kStatusLineFrame{0, 461, 639, 479};
// The drawing area's viewport, inside its frame, and the status line's band.
constexpr FrameRect kDrawingAreaView{66, 1, 638, 393};
constexpr FrameRect kStatusBand{0, 460, 639, 479};

// Colour and pattern buttons share two columns of 20x20 faces, odd numbers
// left and even right, one row every 30 pixels from firstTop down.
constexpr FrameRect twoColumnFace(int firstTop, int n) {
  const int left = n % 2 == 1 ? 5 : 35;
  const int top = firstTop + 30 * ((n - 1) / 2);
  return {left, top, left + 20, top + 20};
}
constexpr FrameRect colorButtonFace(int n) { return twoColumnFace(5, n); }
constexpr FrameRect patternButtonFace(int n) { return twoColumnFace(250, n); }
constexpr FrameRect thicknessButtonFace(int n) { return {70, 400 + 30 * (n - 1), 120, 425 + 30 * (n - 1)}; }
constexpr FrameRect toolButtonFace(int n) {
  const int left = 155 + 60 * (n - 1);
  // The exit button is wider, to hold "Salir" and "al SO".
  return {left, 410, n == kExitTool ? 620 : left + 40, 450};
}

inline void drawFrame(const FrameRect& r, int color) { drawFrame(r.left, r.top, r.right, r.bottom, color); }

// Plain and pressed looks of a table entry with its own face style.
void drawButton(const PanelButton& b);
void drawButtonPressed(const PanelButton& b);
// The same, with the entry's icon (if it has one) drawn on the new face.
void drawButtonWithIcon(const PanelButton& b);
void drawButtonPressedWithIcon(const PanelButton& b);

}  // namespace paint
