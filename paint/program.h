// The program flow: start-up, demonstration, main loop and exit.
#pragma once
#include "paint/paint_state.h"

namespace paint {

// The status line while the main loop waits for a key.
constexpr char kMenuLine[] = "   F1 Color       F2 Trama        F3 Grosor       F4 Objeto       F5 Dibujar";

void startGraphics(PaintState& s);
void showDemonstration();
void mainLoop(PaintState& s);

// The whole program on a fresh record, after kt::startPlatform. Returns the
// exit status once the user has left through the exit tool, or 2 at once
// when the picture named on the command line can't be opened (the graphics
// layer ends the program itself when it was never started).
int runPaint(PaintState& s);

}  // namespace paint
