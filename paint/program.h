// The program flow: start-up, demonstration, main loop, selectors and exit.
#pragma once
#include "paint/paint_state.h"

namespace paint {

void startGraphics(PaintState& s);
void showDemonstration();
void selectColor(PaintState& s);
void selectPattern(PaintState& s);
void selectThickness(PaintState& s);
void selectTool(PaintState& s);
void mainLoop(PaintState& s);

// The whole program on a fresh record, after kt::startPlatform. Returns the
// exit status once the user has left through the exit tool (the graphics
// layer ends the program itself when it was never started).
int runPaint(PaintState& s);

}  // namespace paint
