// The picture file: the one named on the command line, opened at the start;
// F6 in the menu saving it, F7 opening another and F8 saving it under
// another name; and at the end a recovery file for changes that were not
// saved.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "paint/paint_state.h"

namespace paint {

// The first DIBUJO01.PNG, DIBUJO02.PNG, ... that is no file yet, in the
// folder of the file named beside (the current directory when it names none).
std::string newPictureName(const std::string& beside = "");

// Before the graphics start: the picture named by the first argument is
// read into bitmap (left empty when there is no such file yet, or no
// argument, which names a new picture; an argument ending in / names a
// new picture in that folder). A file that can't be opened, or whose folder
// does not exist or can't be written, is told on standard error; false then.
// A picture that paint can't keep as it is (another size, colours not the
// 16, transparency, 16-bit samples) is imported: its first save goes to a
// new name beside it.
bool choosePicture(PaintState& s, std::vector<uint8_t>& bitmap);

// The picture in the drawing area.
void showPicture(const PaintState& s);

// F6: the picture to its file (an imported one to the first free
// DIBUJOnn.PNG beside it, which is its name from then on); the status line
// tells how that went until the next key.
void saveDrawing(PaintState& s);

// F7: a picture's name typed on the status line is opened as paint FILE
// opens it, in place of this one, whose unsaved changes first go to a
// recovery file; one that can't be opened leaves this one as it was, and
// the status line says why, with a beep.
void openDrawing(PaintState& s);

// F8: the picture saved under a name typed on the status line, starting
// from its own (.PNG added to a name without an extension); an existing
// file of another picture is replaced only when the user says so. The
// picture is named so from then on.
void saveDrawingAs(PaintState& s);

// When the picture holds changes that were not saved, writes it to a
// recovery file and says where on standard error. Once only: the end of the
// program runs it again.
void keepUnsavedPicture(PaintState& s);

// With changes not saved (a stroke under way among them), writes the picture
// to path as F6 would, and says whether it did; quiet, and leaves the
// program's state as it was (the machine asks for it now and then).
bool keepPictureAt(const PaintState& s, const std::string& path);

}  // namespace paint
