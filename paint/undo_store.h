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
  int16_t left = 0, top = 0;    // the band's corner, in drawing-area coordinates; left is even
  std::vector<uint8_t> change;  // a bitmap (platform/bitmap.h)
};

// A rectangle of the drawing area, corners included; empty when right < left.
struct AreaBand {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left || bottom < top; }
};

struct UndoStore {
  std::vector<UndoStep> steps;   // the oldest first
  size_t position = 0;           // steps before it can be taken back, those from it on brought back
  std::ptrdiff_t savedAt = 0;    // the position of the picture last saved or opened; -1: none is left
  bool open = false;             // an action has begun and not yet ended
  std::vector<uint8_t> before;   // the picture as the steps before position leave it
  AreaBand band;                 // what the open action has written so far
  std::vector<uint8_t> scratch;  // a band of the screen, working copy
  size_t bytes = 0;              // held by the steps' bitmaps
};

// At least this many steps are kept; more while all of them take less than
// kStepBytes. 64 steps of the whole area take 7.2 MB.
constexpr size_t kKeptSteps = 64;
constexpr size_t kStepBytes = size_t{6} << 20;

// The step that led from one picture of the drawing area to another
// (bitmaps of the same size) that differ only inside the band; false, and no step,
// when not a pixel differs.
bool makeStep(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, const AreaBand& band,
              UndoStep& step);

// The step put on a picture: there it takes the step's action back, and
// once more it brings it back.
void applyStep(std::vector<uint8_t>& picture, const UndoStep& step);

// Keeps a new step after those that can be taken back; the ones that could
// be brought back go, and the oldest beyond the limits.
void keepStep(UndoStore& u, UndoStep step);

// Whether the picture differs from the one last saved or opened.
bool unsaved(const UndoStore& u);
void markSaved(UndoStore& u);
// A new picture: no step, nothing unsaved.
void forgetSteps(UndoStore& u);

}  // namespace paint
