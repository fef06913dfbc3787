// The printed note listing: the file name, a heading and one line for each
// counting note, sent line by line to the printer.
#pragma once
#include <string>

#include "platform/platform.h"
#include "tunedit/editor_state.h"

namespace tunedit {

// The note line of slot n, with its line end.
std::string noteLine(int n, const melody::NoteRecord& note);

// Stops at the first line the printer can't take and returns that error.
kt::IoError printListing(const EditorState& s);

}  // namespace tunedit
