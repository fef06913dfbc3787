// Guards on Xlib's error handling for the window backend: a late wake-up
// message to a destroyed window is passed over, and a lost connection to the
// display ends the program with status 1 and a message.
#pragma once

namespace kt {

// Before SDL's video starts, so that SDL's own handler, which passes on to
// the one it found, passes on to these, and puts them back when it ends.
// Once per process; the name is the one the message gives.
void guardXErrors(const char* programName);

// True once the connection to the display was lost: then no SDL video call
// may be made any more.
bool xDisplayLost();

}  // namespace kt
