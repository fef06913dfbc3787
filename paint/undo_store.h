// The drawing actions that Ctrl+Z takes back and Ctrl+Y brings back. A step
// keeps only the band of the drawing area that its action changed, as the
// exclusive-or of the pixels before and after it: put on the area with
// XorPut it takes the action back, and put once more it brings it back.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace paint {

struct UndoStep {
  int16_t left = 0, top = 0;    // the band's corner, in drawing-area coordinates
  std::vector<uint8_t> change;  // a bgi bitmap
};

struct UndoStore {
  std::vector<UndoStep> steps;  // the oldest first
  size_t position = 0;          // steps before it can be taken back, those from it on brought back
  std::ptrdiff_t savedAt = 0;   // the position of the picture last saved or opened; -1: none is left
  bool open = false;            // an action has begun and not yet ended
  std::vector<uint8_t> before;  // the area when the open action began
  std::vector<uint8_t> after;   // the area when it ended (working copy)
  size_t bytes = 0;             // held by the steps' bitmaps
};

// At least this many steps are kept; more while all of them take less than
// kStepBytes. 64 steps of the whole area take 7.2 MB.
constexpr size_t kKeptSteps = 64;
constexpr size_t kStepBytes = size_t{6} << 20;

// The step that led from one picture of the area to another (both bitmaps
// of the same size); false, and no step, when not a pixel differs.
bool makeStep(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, UndoStep& step);

// Keeps a new step after those that can be taken back; the ones that could
// be brought back go, and the oldest beyond the limits.
void keepStep(UndoStore& u, UndoStep step);

// Whether the picture differs from the one last saved or opened.
bool unsaved(const UndoStore& u);
void markSaved(UndoStore& u);

}  // namespace paint
