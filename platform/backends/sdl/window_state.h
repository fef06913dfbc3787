// What the window remembers between runs: its scale and whether it was full
// screen, in a small text file under the user's state directory.
#pragma once
#include <string>

namespace kt {

struct WindowState {
  int scale = 0;  // 0: nothing remembered
  bool fullScreen = false;
  bool operator==(const WindowState&) const = default;
};

// window in the state folder; "" when there is none.
std::string windowStatePath();

// The state in the file; a missing or damaged file gives nothing remembered.
WindowState readWindowState(const std::string& path);

// Replaces the file (making its folder); false with the reason when it can't.
bool writeWindowState(const std::string& path, const WindowState& state, std::string& error);

}  // namespace kt
