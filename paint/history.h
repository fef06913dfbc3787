// Undo and redo of drawing actions: an action begins before a shape is drawn
// or a pen stroke starts and ends after it; Ctrl+Z takes the last one back
// and Ctrl+Y brings it back, the cursor kept where it is.
#pragma once
#include "paint/paint_state.h"

namespace paint {

void beginAction(PaintState& s);
// Keeps the action as a step if it changed the picture; a new step drops the
// steps that could have been brought back.
void endAction(PaintState& s);

bool isHistoryKey(kt::KeyCode k);  // Ctrl+Z or Ctrl+Y
// Takes back or brings back a step (a beep when there is none) for a history
// key. The drawing area's frame is drawn again in frameColor, the colour it
// has where the key was given; leaves the full-screen viewport.
void historyKey(PaintState& s, kt::KeyCode k, int frameColor);

// The document the window's title names, and whether it holds unsaved changes.
void showDocument(const PaintState& s);

}  // namespace paint
