#include "paint/history.h"

#include "paint/cursor.h"
#include "paint/drawing_area.h"
#include "paint/panels.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

namespace {

// The step goes on the picture, on the one the steps leave, and on the
// screen as it is without the cursor, which is then drawn again over what
// the step left under it. The frame is drawn again over whatever the step
// put under it.
void putStep(PaintState& s, const UndoStep& step, int frameColor) {
  applyStep(s.picture, step);
  applyStep(s.undo.before, step);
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
  useDrawingArea();
  bgi::MarkDrawn();
  s.undo.band = {};
  s.undo.open = true;
  showDocument(s);  // a stroke under way is a change not yet saved
}

void endAction(PaintState& s) {
  if (!s.undo.open) return;
  s.undo.open = false;
  // Only what the action wrote can have changed.
  useDrawingArea();
  const AreaBand band = actionBand(s);
  if (!band.empty()) {
    takeIntoPicture(s, band);
    UndoStep step;
    if (makeStep(s.undo.before, s.picture, band, step)) {
      applyStep(s.undo.before, step);
      keepStep(s.undo, std::move(step));
    }
  }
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
  kt::setDocumentState(s.imported ? s.pictureName + " (importado)" : s.pictureName,
                       unsaved(s.undo) || !s.recoveredFrom.empty());
}

}  // namespace paint
