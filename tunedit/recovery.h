// Unsaved edits: the notes as last saved (or as the melody started) are kept
// beside the table, and a melody that would be dropped with edits since then
// goes to a recovery file first.
#pragma once
#include <string>

#include "tunedit/editor_state.h"

namespace tunedit {

// The table as it stands is what its file holds: at the start, after a save.
void markSaved(EditorState& s);
// A save now would write other records than the last one (or the start) did.
bool hasUnsavedEdits(const EditorState& s);
// With unsaved edits, writes the melody to a new recovery file and says
// where on standard error, in one line; a failure is that one line too.
void recoverUnsavedEdits(const EditorState& s);
// With unsaved edits, writes the melody to path as a save would, and says
// whether it did; quiet (the machine asks for it now and then).
bool keepUnsavedEdits(const EditorState& s, const std::string& path);

}  // namespace tunedit
