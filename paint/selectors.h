// The four selectors that F1..F4 open: the arrow keys move the pressed
// button of one panel, with wrap-around, and Escape closes it. Each returns
// with the full-screen viewport in force.
#pragma once
#include "paint/paint_state.h"

namespace paint {

void selectColor(PaintState& s);  // the pattern faces follow the new colour
void selectPattern(PaintState& s);
void selectThickness(PaintState& s);
void selectTool(PaintState& s);  // closing on the exit tool ends the main loop
// The chosen colour, pattern, thickness and tool in words, for those who
// can't see the pressed buttons.
void describeChoice(const PaintState& s);

}  // namespace paint
