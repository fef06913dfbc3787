// A file name typed on the status line after a prompt: printable keys add
// their character, Backspace takes the last one off, Enter takes the name
// and Esc gives it up. Other keys do nothing.
#pragma once
#include <string>

#include "paint/paint_state.h"

namespace paint {

// Starts from name (UTF-8, as files are named) and leaves the typed one
// there; false when given up. The status line holds the prompt and the name.
bool typeName(PaintState& s, const std::string& prompt, std::string& name);

// A question on the status line answered by one key: true for S (sí).
bool askYes(PaintState& s, const std::string& question);

}  // namespace paint
