// The user's state folder for ktsuite, after the XDG base directory rules:
// $XDG_STATE_HOME/ktsuite, else ~/.local/state/ktsuite.
#pragma once
#include <string>

namespace kt {

// "" when neither XDG_STATE_HOME (an absolute path) nor HOME is set.
std::string stateFolder();

}  // namespace kt
