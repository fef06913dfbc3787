// The pointer in the melody editor. A press on a note's column, in the plot
// or in the position bar, makes it the current note, as Right and Left would
// step there. A drag from the plot sets the current mode's value of every
// note it passes to the value at the pointer's height on the scale (row r
// holds (440 - r) * 20, and the point goes to that row); past the top or
// under the zero line the value stops at the mode's limit with its message
// and a beep. A press on a mode's caption or value in the header chooses
// that mode, as F and D do.
#pragma once
#include <cstdint>

#include "tunedit/editor_state.h"

namespace tunedit {

// Pixels a press must move before it drags (a finger is never quite still).
constexpr int kDragSlop = 2;

// The value at screen row y for the current mode, within its limits.
int valueAtRow(const EditorState& s, int y);

// The pointer event of this turn.
void carryOutPointer(EditorState& s, const kt::PointerEvent& e);

}  // namespace tunedit
