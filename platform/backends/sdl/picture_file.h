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

// Writes the screen as base.png in folder ("" for the current one), or
// base-2.png and on when that exists already. Returns the file's name, or
// "" with the reason.
std::string saveScreenIn(const std::string& folder, const std::string& base, std::string& error);

// `xdg-user-dir PICTURES`, else ~/Pictures; "" when there is no home.
std::string picturesFolder();

}  // namespace kt
