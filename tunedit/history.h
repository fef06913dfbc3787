// Undo and redo of the changes to the melody: every change a save would
// write (a value by the keys or the pointer, a copy from the note before,
// an insert, a delete), as the slots it changed before and after. Ctrl+Z
// takes the last change back and Ctrl+Y brings it back, with the current
// note put back where it was and the changed columns drawn again; a beep
// when there is none. A save keeps the changes; a new melody drops them.
#pragma once
#include "tunedit/editor_state.h"

namespace tunedit {

// Before a command: the table as it stands, unless a change is under way
// (a press of the pointer, until its release).
void openChange(EditorState& s);
// After it: a change kept when the table differs; the changes that could
// have been brought back are dropped then.
void closeChange(EditorState& s);
void takeBack(EditorState& s);   // Ctrl+Z
void bringBack(EditorState& s);  // Ctrl+Y
void forgetChanges(EditorState& s);

}  // namespace tunedit
