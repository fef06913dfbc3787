/*
 * Turns drawing actions into exclusive-or bands and keeps them as one line of history. makeStep
 * trims a band to the bytes that differ, keepStep files it at position, and applyStep flips it in
 * or out of a picture. position and savedAt count on the same scale, so both move when old steps
 * are dropped.
 */
#include "paint/undo_store.h"

#include <algorithm>
#include <cstring>

#include "platform/bitmap.h"

namespace paint {

namespace bm = kt::bitmap;

bool makeStep(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, const AreaBand& band,
              UndoStep& step) {
  // The rows and the bytes of a row that differ, within the band's bytes.
  const size_t firstByte = static_cast<size_t>(band.left) / 2, lastByte = static_cast<size_t>(band.right) / 2;
  int top = -1, bottom = -1;
  size_t first = lastByte + 1, last = firstByte;
  for (int y = band.top; y <= band.bottom; ++y) {
    const uint8_t* a = bm::row(before, y);
    const uint8_t* b = bm::row(after, y);
    size_t l = firstByte, r = lastByte;
    while (l <= lastByte && a[l] == b[l]) ++l;
    // Past this test the row has a differing byte at l, which also stops the scan from the right.
    if (l > lastByte) continue;
    while (a[r] == b[r]) --r;
    if (top < 0) top = y;
    bottom = y;
    first = std::min(first, l);
    last = std::max(last, r);
  }
  if (top < 0) return false;
  // Whole bytes, so a band starts on an even column; its last half byte may
  // be the padding of the area's rows, which differs nowhere.
  const int width = bm::width(before);
  // Two pixels share a byte: if columns 5 to 8 differ, bytes 2 to 4 are kept, so left is 4 and the
  // width 6, less where the picture's edge comes first.
  const int bandWidth = std::min(static_cast<int>(2 * (last - first + 1)), width - static_cast<int>(2 * first));
  const int bandHeight = bottom - top + 1;
  step.left = static_cast<int16_t>(2 * first);
  step.top = static_cast<int16_t>(top);
  step.change = bm::blank(bandWidth, bandHeight);
  for (int y = 0; y < bandHeight; ++y) {
    const uint8_t* a = bm::row(before, top + y) + first;
    const uint8_t* b = bm::row(after, top + y) + first;
    uint8_t* out = bm::rowToWrite(step.change, y);
    for (size_t i = 0; i < bm::rowBytes(bandWidth); ++i) out[i] = a[i] ^ b[i];
  }
  return true;
}

void applyStep(std::vector<uint8_t>& picture, const UndoStep& step) {
  const size_t first = static_cast<size_t>(step.left) / 2;
  const int height = bm::height(step.change);
  const size_t bytes = bm::rowBytes(bm::width(step.change));
  for (int y = 0; y < height; ++y) {
    const uint8_t* change = bm::row(step.change, y);
    uint8_t* row = bm::rowToWrite(picture, step.top + y) + first;
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {  // eight at a time: the compiler goes a byte at a time
      // Copied through memcpy because a row need not start at an address aligned for uint64_t.
      uint64_t a, b;
      std::memcpy(&a, row + i, 8);
      std::memcpy(&b, change + i, 8);
      a ^= b;
      std::memcpy(row + i, &a, 8);
    }
    for (; i < bytes; ++i) row[i] ^= change[i];
  }
}

void keepStep(UndoStore& u, UndoStep step) {
  for (size_t i = u.position; i < u.steps.size(); ++i) u.bytes -= u.steps[i].change.size();
  u.steps.resize(u.position);
  if (u.savedAt > static_cast<std::ptrdiff_t>(u.position)) u.savedAt = -1;  // it could only be brought back
  u.bytes += step.change.size();
  u.steps.push_back(std::move(step));
  ++u.position;
  // Both limits must be exceeded for a step to go: of 70 steps at most 6 are dropped, fewer once
  // the rest fit in kStepBytes.
  size_t drop = 0;
  size_t bytes = u.bytes;
  while (u.steps.size() - drop > kKeptSteps && bytes > kStepBytes) bytes -= u.steps[drop++].change.size();
  if (drop == 0) return;
  u.steps.erase(u.steps.begin(), u.steps.begin() + static_cast<std::ptrdiff_t>(drop));
  u.bytes = bytes;
  u.position -= drop;
  // With 3 dropped, a savedAt of 5 becomes 2, while 2 becomes -1: no steps lead back to that
  // picture.
  u.savedAt = u.savedAt >= static_cast<std::ptrdiff_t>(drop) ? u.savedAt - static_cast<std::ptrdiff_t>(drop) : -1;
}

void forgetSteps(UndoStore& u) {
  u.steps.clear();
  u.position = 0;
  u.savedAt = 0;
  u.open = false;
  u.bytes = 0;
}

// A savedAt of -1 matches no position, so the picture stays unsaved until markSaved or
// forgetSteps.
bool unsaved(const UndoStore& u) { return u.open || u.savedAt != static_cast<std::ptrdiff_t>(u.position); }

void markSaved(UndoStore& u) { u.savedAt = static_cast<std::ptrdiff_t>(u.position); }

}  // namespace paint
