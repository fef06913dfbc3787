// Where Print Screen's pictures go and what they are called: a file of its
// own in a folder, and the user's pictures folder for when the current one
// can't take it.
#pragma once
#include <string>

namespace kt {

// Print Screen: the screen as programName-YYYYMMDD-HHMMSS.png (local time)
// in the current folder, else in the pictures folder. Returns what the
// window's title says about it; a picture saved nowhere is told on standard
// error as well.
std::string printScreen(const std::string& programName);

}  // namespace kt
