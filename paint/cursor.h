// The one-pixel cursor that stands in for a mouse, and the picking of points.
#pragma once
#include <string>

#include "paint/paint_state.h"

namespace paint {

// One key's worth of cursor movement: readout, key, move, redraw.
void cursorStep(PaintState& s);

// Shows the prompt and steps until Enter (point taken) or Escape (given up).
// With historyKeys (no point of the shape taken yet), Ctrl+Z and Ctrl+Y take
// back and bring back steps as they are given.
void pickPoint(PaintState& s, const std::string& prompt, bool historyKeys = false);

// Draws the cursor at (x, y) of the drawing area over pixelUnderCursor.
void showCursorAt(const PaintState& s, int x, int y);

// The graphics state the drawing tools run in: the drawing-area viewport,
// the chosen thickness and the drawing colour.
void restoreDrawingState(const PaintState& s);

}  // namespace paint
