#include "paint/history.h"

#include "paint/cursor.h"
#include "paint/drawing_area.h"
#include "paint/panels.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

namespace {

// The step goes on the picture as it is without the cursor, which is then
// drawn again over what the step left under it. The frame is drawn again,
// since a step may hold the frame's pixels of when its action was drawn.
void putStep(PaintState& s, const UndoStep& step, int frameColor) {
  useDrawingArea();
  bgi::PutPixel(s.cursorX, s.cursorY, s.pixelUnderCursor);
  bgi::PutImage(step.left, step.top, step.change, bgi::XorPut);
  s.pixelUnderCursor = static_cast<uint8_t>(bgi::GetPixel(s.cursorX, s.cursorY));
  // Before the first cursor step no cursor has been drawn.
  if (!s.cursorFirstStep) showCursorAt(s, s.cursorX, s.cursorY);
  drawFrame(kDrawingAreaFrame, frameColor);
}

}  // namespace

void beginAction(PaintState& s) {
  captureArea(s, s.undo.before);
  s.undo.open = true;
  showDocument(s);  // a stroke under way is a change not yet saved
}

void endAction(PaintState& s) {
  if (!s.undo.open) return;
  s.undo.open = false;
  captureArea(s, s.undo.after);
  UndoStep step;
  if (makeStep(s.undo.before, s.undo.after, step)) keepStep(s.undo, std::move(step));
  showDocument(s);
}

bool isHistoryKey(kt::KeyCode k) { return k == kt::key::kCtrlZ || k == kt::key::kCtrlY; }

void historyKey(PaintState& s, kt::KeyCode k, int frameColor) {
  UndoStore& u = s.undo;
  if (k == kt::key::kCtrlZ) {
    if (u.position == 0) return kt::beep();
    putStep(s, u.steps[--u.position], frameColor);
  } else {
    if (u.position == u.steps.size()) return kt::beep();
    putStep(s, u.steps[u.position++], frameColor);
  }
  showDocument(s);
}

// A recovered picture is not in its own file until it is saved.
void showDocument(const PaintState& s) {
  kt::setDocumentState(s.pictureName, unsaved(s.undo) || !s.recoveredFrom.empty());
}

}  // namespace paint
