/*
 * Turns the paint record into a verdict for the checking backend: an empty string lets the run go
 * on, and other text names the first rule found broken. drivePaint makes the record, gives the
 * backend a check that reads it through a pointer, and then runs the program on that same record.
 * The record's own rules come first; what the platform was told of the picture is compared only
 * when they hold. The checks read the record and change nothing in it.
 */
#include "support/drive/paint_drive.h"

#include <memory>

#include "paint/program.h"
#include "paint/undo_store.h"

namespace drive {

namespace {

// Both bounds are allowed values: a cursorX of 571 passes, while 572 gives "cursorX 572 outside
// 1..571".
std::string outside(const char* what, int value, int low, int high) {
  if (value >= low && value <= high) return "";
  return std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(low) + ".." +
         std::to_string(high);
}

}  // namespace

std::string paintBroken(const paint::PaintState& s) {
  struct Range {
    const char* what;
    int value, low, high;
  };
  // Selections count from 1, so 0 is as wrong as one past the count. The order of the rows decides
  // which of several broken fields is named.
  const Range ranges[] = {
      {"currentColor", s.currentColor, 1, paint::kColorCount},
      {"previousColor", s.previousColor, 1, paint::kColorCount},
      {"currentPattern", s.currentPattern, 1, paint::kPatternCount},
      {"previousPattern", s.previousPattern, 1, paint::kPatternCount},
      {"currentThickness", s.currentThickness, 1, paint::kThicknessCount},
      {"previousThickness", s.previousThickness, 1, paint::kThicknessCount},
      {"currentTool", s.currentTool, 1, paint::kToolCount},
      {"previousTool", s.previousTool, 1, paint::kToolCount},
      {"cursorX", s.cursorX, 1, 571},
      {"cursorY", s.cursorY, 1, 391},
  };
  for (const Range& r : ranges)
    if (std::string e = outside(r.what, r.value, r.low, r.high); !e.empty()) return e;
  // The next position is set by the first step of the cursor.
  if (!s.cursorFirstStep) {
    if (std::string e = outside("nextX", s.nextX, 1, 571); !e.empty()) return e;
    if (std::string e = outside("nextY", s.nextY, 1, 391); !e.empty()) return e;
  }
  if (s.pixelUnderCursor > 15) return "pixelUnderCursor " + std::to_string(s.pixelUnderCursor);
  // What a pointer event stands for is done before the next input is read
  // (the exit tool may leave a press for the menu that no longer reads).
  const paint::PointerWork& w = s.pointer;
  if (!s.quitRequested && (w.count != 0 || w.pending || w.walking))
    return "the pointer's work is not done at the next input: " + std::to_string(w.count) + " commands left";
  // The press's place is held to the cursor's limits only during a drag; at other times its values
  // are not looked at.
  if (w.dragging) {
    if (std::string e = outside("the press's x", w.pressX, 1, 571); !e.empty()) return e;
    if (std::string e = outside("the press's y", w.pressY, 1, 391); !e.empty()) return e;
  }
  if (s.statusText.size() > paint::kMaxText)
    return "statusText of " + std::to_string(s.statusText.size()) + " characters";
  // The undo steps: a position among them, their bytes counted, the limits kept.
  const paint::UndoStore& u = s.undo;
  // A position equal to the number of steps is valid: 3 steps have the 4 positions 0 to 3.
  if (u.position > u.steps.size()) return "undo position " + std::to_string(u.position) + " past the steps";
  // The value -1 is allowed beside the positions. The cast keeps the comparison signed; against
  // the unsigned size, -1 would turn into a huge number and be reported.
  if (u.savedAt < -1 || u.savedAt > static_cast<std::ptrdiff_t>(u.steps.size()))
    return "saved position " + std::to_string(u.savedAt);
  // The bytes are added up afresh from the steps, so a running count that drifted when a step was
  // added or dropped shows here.
  size_t bytes = 0;
  for (const paint::UndoStep& step : u.steps) {
    bytes += step.change.size();
    if (step.change.size() < 5) return "an undo step without pixels";
  }
  if (bytes != u.bytes) return "undo bytes counted " + std::to_string(u.bytes) + ", held " + std::to_string(bytes);
  // Only breaking both limits at once is an error: many small steps may stay, and so may a few
  // large ones.
  if (u.steps.size() > paint::kKeptSteps && u.bytes > paint::kStepBytes)
    return "undo steps over their limits: " + std::to_string(u.steps.size()) + " of " + std::to_string(u.bytes) +
           " bytes";
  return "";
}

std::string paintDocumentBroken(const paint::PaintState& s, const DocumentState& d) {
  // An imported picture is named with the word that it is one.
  const std::string name = s.imported ? s.pictureName + " (importado)" : s.pictureName;
  return documentBroken(d, name, paint::unsaved(s.undo), "picture", "changes");
}

// The record must outlive runDriven, which checks it once more before returning, because the check
// and the program hold only a plain pointer to it. The backend has to be in place before the
// program starts.
int drivePaint(Feed& feed, uint64_t seed) {
  auto s = std::make_unique<paint::PaintState>();
  paint::PaintState* state = s.get();
  const auto check = [state] {
    std::string e = paintBroken(*state);
    return e.empty() ? paintDocumentBroken(*state, documentState()) : e;
  };
  startDriven(feed, check, {"paint"}, seed);
  return runDriven([state] { return paint::runPaint(*state); });
}

}  // namespace drive
