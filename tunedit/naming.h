// The editor's naming rules: texts cut to 255 characters, and the random
// name of a new melody.
#pragma once
#include <cstddef>
#include <string>

#include "melody/melody_file.h"

namespace tunedit {

constexpr size_t kMaxText = 255;

// Text joined and cut to 255 characters.
std::string cutText(std::string text);

// A random "KT" + number + ".SND" that is not taken, if one is found.
void newFileName(melody::Melody& m);

}  // namespace tunedit
