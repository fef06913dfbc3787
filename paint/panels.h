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

// The frame rectangles of the regions, for the selectors and the tools.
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

inline void drawFrame(const FrameRect& r, int color) { drawFrame(r.left, r.top, r.right, r.bottom, color); }

// Plain and pressed looks of a table entry with its own face style.
void drawButton(const PanelButton& b);
void drawButtonPressed(const PanelButton& b);

}  // namespace paint
