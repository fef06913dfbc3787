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
// A "KT" + number + ".SND" that is surely not taken: drawn as newFileName
// draws, then the first free number; false when every one is taken.
bool freeFileName(std::string& name);
// A melody file's name as the screen's code page shows it.
std::string shownName(const std::string& fileName);

}  // namespace tunedit
