// The seven drawing tools that F5 starts, and the shape sizes they work out.
#pragma once
#include <cstdint>

#include "paint/paint_state.h"

namespace paint {

// Marks the drawing area active and repeats the current tool until Escape.
void drawWithTool(PaintState& s);

// The pen runs until Escape; each shape tool below is one pass: it picks
// its points and draws one shape unless a pick ended with Escape.
void freehandPen(PaintState& s);
void drawLineShape(PaintState& s);
void drawCircleShape(PaintState& s);
void drawEllipseShape(PaintState& s);
void drawRectangleShape(PaintState& s);
void drawFilledBox(PaintState& s);
void drawEraser(PaintState& s);

// The largest r with r*r <= s (0 for s <= 0).
int32_t integerSquareRoot(int32_t s);
// Radius of the circle through (rx, ry) around (cx, cy), truncated.
int16_t circleRadius(int cx, int cy, int rx, int ry);

}  // namespace paint
