// The one-pixel cursor that stands in for a mouse, and the picking of points.
#pragma once
#include <string>

#include "paint/paint_state.h"
#include "paint/pointer.h"

namespace paint {

// The cursor's limits, in drawing-area coordinates: never on the area's
// outer columns and rows.
constexpr int kCursorMinX = 1;
constexpr int kCursorMaxX = 571;
constexpr int kCursorMinY = 1;
constexpr int kCursorMaxY = 391;

// One key's worth of cursor movement: readout, key (or the pointer's move
// to a point, which the reader gives as the keys would), move, redraw.
void cursorStep(PaintState& s, Reader reader);

// Shows the prompt and steps until Enter (point taken) or Escape (given up).
// The shape's first pick takes Ctrl+Z and Ctrl+Y (no point of the shape taken
// yet: steps are taken back and brought back as they are given); a later one
// takes Ctrl+Z as Escape, abandoning the shape.
void pickPoint(PaintState& s, const std::string& prompt, Reader reader);

// Draws the cursor at (x, y) of the drawing area over pixelUnderCursor.
void showCursorAt(const PaintState& s, int x, int y);

// The graphics state the drawing tools run in: the drawing-area viewport,
// the chosen thickness and the drawing colour.
void restoreDrawingState(const PaintState& s);

}  // namespace paint
