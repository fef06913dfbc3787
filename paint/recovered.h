// paint's recovery files found again: --recover opens the newest, and its
// first save puts the picture back under its own name (or, when someone has
// written that file since, under a new DIBUJOnn.PNG), which takes the
// recovery file away.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "paint/paint_state.h"

namespace paint {

constexpr char kRecoveryExtension[] = ".png";

// What a recovery file of the picture is named by: its file name without
// the folder and the extension ("DIBUJO01" for DIBUJO01.PNG).
std::string recoveryStem(const std::string& pictureName);

// The newest recovery file into bitmap, under the picture's own name;
// false, told on standard error, when there is none or it can't be read.
bool openRecoveredPicture(PaintState& s, std::vector<uint8_t>& bitmap);

// After a save: a recovered picture is in its own file now.
void forgetRecoveredPicture(PaintState& s);

}  // namespace paint
