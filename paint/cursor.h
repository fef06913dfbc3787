// The one-pixel cursor that stands in for a mouse, and the picking of points.
#pragma once
#include <string>

#include "paint/paint_state.h"

namespace paint {

// One key's worth of cursor movement: readout, key, move, redraw.
void cursorStep(PaintState& s);

// Shows the prompt and steps until Enter (point taken) or Escape (given up).
void pickPoint(PaintState& s, const std::string& prompt);

}  // namespace paint
