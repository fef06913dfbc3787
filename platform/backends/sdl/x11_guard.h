// Guards on Xlib's error handling for the window backend: a late wake-up
// message to a destroyed window is passed over; a window destroyed under the
// program (a window manager's kill, `xdotool windowclose`) is told instead of
// ending the program in Xlib's error dump; and a lost connection to the
// display ends the program with status 1 and a message.
#pragma once

struct SDL_Window;

namespace kt {

// Before SDL's video starts, so that SDL's own handler, which passes on to
// the one it found, passes on to these, and puts them back when it ends.
// Once per process; the name is the one the message gives.
void guardXErrors(const char* programName);

// True once the connection to the display was lost: then no SDL video call
// may be made any more.
bool xDisplayLost();

// The window whose errors mean it is gone (nullptr when there is none):
// once an X request on it fails, it is gone, and so are the errors of
// what still refers to it, until another window is watched.
void watchXWindow(SDL_Window* window);
// Asks the X server whether the watched window is still there (a round
// trip, for when it has been hidden); false once it is gone.
bool xWindowThere();
// True once the watched window is gone.
bool xWindowGone();

}  // namespace kt
