/*
 * Reduces a drawing action to the smallest band of whole bytes that changed, and keeps such steps
 * in one list with a position in it. makeStep compares two captures of the area; keepStep stores a
 * step at the position and bounds the memory used. The saved picture is also just a position in
 * that list, so unsaved changes are found by comparing numbers, not pixels. The bytes total must
 * stay equal to the sum of the steps' bitmap sizes.
 */
#include "paint/undo_store.h"

#include <algorithm>
#include <cstring>

namespace paint {

namespace {

constexpr size_t kHeader = 4;

// Low byte first: the bytes 61 and 2 give 61 + 2 * 256 = 573.
int sizeAt(const std::vector<uint8_t>& b, int at) { return b[at] | b[at + 1] << 8; }

}  // namespace

bool makeStep(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after, UndoStep& step) {
  const int width = sizeAt(before, 0);
  const int height = sizeAt(before, 2);
  // Two pixels share a byte and an odd width rounds up, so 573 pixels take 287 bytes.
  const size_t stride = (static_cast<size_t>(width) + 1) / 2;
  // The rows and the bytes of a row that differ.
  int top = -1, bottom = -1;
  size_t first = stride, last = 0;
  for (int y = 0; y < height; ++y) {
    const uint8_t* a = &before[kHeader + stride * y];
    const uint8_t* b = &after[kHeader + stride * y];
    if (std::memcmp(a, b, stride) == 0) continue;
    if (top < 0) top = y;
    bottom = y;
    // The two scans below need no bound, because memcmp has just shown that some byte of the row
    // differs.
    size_t l = 0, r = stride - 1;
    while (a[l] == b[l]) ++l;
    while (a[r] == b[r]) --r;
    first = std::min(first, l);
    last = std::max(last, r);
  }
  if (top < 0) return false;
  // Whole bytes, so a band starts on an even column; its last half byte may
  // be the padding of the area's rows, which differs nowhere.
  const size_t bandStride = last - first + 1;
  // The second term leaves out the padding: at width 573 with only byte 286 changed, min(2, 573 -
  // 572) gives 1 pixel.
  const int bandWidth = std::min(static_cast<int>(2 * bandStride), width - static_cast<int>(2 * first));
  const int bandHeight = bottom - top + 1;
  step.left = static_cast<int16_t>(2 * first);
  step.top = static_cast<int16_t>(top);
  step.change.assign(kHeader + bandStride * bandHeight, 0);
  step.change[0] = static_cast<uint8_t>(bandWidth & 0xFF);
  step.change[1] = static_cast<uint8_t>(bandWidth >> 8);
  step.change[2] = static_cast<uint8_t>(bandHeight & 0xFF);
  step.change[3] = static_cast<uint8_t>(bandHeight >> 8);
  for (int y = 0; y < bandHeight; ++y) {
    const size_t row = kHeader + stride * (top + y) + first;
    uint8_t* out = &step.change[kHeader + bandStride * y];
    for (size_t i = 0; i < bandStride; ++i) out[i] = before[row + i] ^ after[row + i];
  }
  return true;
}

void keepStep(UndoStore& u, UndoStep step) {
  // The sizes come off the total first, because resize destroys these steps.
  for (size_t i = u.position; i < u.steps.size(); ++i) u.bytes -= u.steps[i].change.size();
  u.steps.resize(u.position);
  if (u.savedAt > static_cast<std::ptrdiff_t>(u.position)) u.savedAt = -1;  // it could only be brought back
  u.bytes += step.change.size();
  u.steps.push_back(std::move(step));
  ++u.position;
  size_t drop = 0;
  size_t bytes = u.bytes;
  while (u.steps.size() - drop > kKeptSteps && bytes > kStepBytes) bytes -= u.steps[drop++].change.size();
  if (drop == 0) return;
  u.steps.erase(u.steps.begin(), u.steps.begin() + static_cast<std::ptrdiff_t>(drop));
  u.bytes = bytes;
  u.position -= drop;
  // Positions move down with the list: after dropping 2 steps, a savedAt of 5 becomes 3, while 1
  // can no longer be reached and becomes -1.
  u.savedAt = u.savedAt >= static_cast<std::ptrdiff_t>(drop) ? u.savedAt - static_cast<std::ptrdiff_t>(drop) : -1;
}

// A savedAt of -1 matches no position, so it counts as unsaved until the next markSaved. Returning
// to the saved position counts as saved again.
bool unsaved(const UndoStore& u) { return u.open || u.savedAt != static_cast<std::ptrdiff_t>(u.position); }

void markSaved(UndoStore& u) { u.savedAt = static_cast<std::ptrdiff_t>(u.position); }

}  // namespace paint
