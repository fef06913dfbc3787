// The picture file: the one named on the command line, opened at the start;
// F6 in the menu saving it; and at the end a recovery file for changes that
// were not saved.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "paint/paint_state.h"

namespace paint {

// The first DIBUJO01.PNG, DIBUJO02.PNG, ... that is no file yet.
std::string newPictureName();

// Before the graphics start: the picture named by the first argument is
// read into bitmap (left empty when there is no such file yet, or no
// argument, which names a new picture). A file that can't be opened is told
// on standard error; false then.
bool choosePicture(PaintState& s, std::vector<uint8_t>& bitmap);

// The opened picture in the drawing area.
void showPicture(const std::vector<uint8_t>& bitmap);

// F6: the picture without the cursor to its file; the status line tells
// how that went until the next key.
void saveDrawing(PaintState& s);

// When the picture holds changes that were not saved, writes it to a
// recovery file and says where on standard error. Once only: the end of the
// program runs it again.
void keepUnsavedPicture(PaintState& s);

// With changes not saved (a stroke under way among them), writes the picture
// to path as F6 would, and says whether it did; quiet, and leaves the
// program's state as it was (the machine asks for it now and then).
bool keepPictureAt(const PaintState& s, const std::string& path);

}  // namespace paint
