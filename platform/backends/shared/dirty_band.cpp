/*
 * Finds where two 8-bit screens differ and brings the shown copy and its 32-bit colours up to
 * date. dirtyBand gives one bounding rectangle; dirtyRegion gives a list of them aligned to runs,
 * the form copyChangedRuns walks. The region has to be found before the copy, because the copy
 * makes shown equal to now there.
 */
#include "platform/backends/shared/dirty_band.h"

#include <algorithm>
#include <cstring>

namespace kt {

// runDiffers loads a run as one 64-bit value, and a width that is a multiple of the run keeps the
// last one inside its row.
static_assert(raster::kWidth % kDirtyRun == 0 && kDirtyRun == 8);

DirtyBand dirtyBand(const ScreenPixels& now, const ScreenPixels& shown) {
  DirtyBand band;
  band.top = -1;
  band.left = raster::kWidth;
  for (int y = 0; y < raster::kHeight; ++y) {
    if (std::memcmp(now[y], shown[y], raster::kWidth) == 0) continue;
    if (band.top < 0) band.top = y;
    band.bottom = y;
    // The row is known to differ, so both scans stop inside it without a bounds check.
    int a = 0, b = raster::kWidth - 1;
    while (now[y][a] == shown[y][a]) ++a;
    while (now[y][b] == shown[y][b]) --b;
    band.left = std::min(band.left, a);
    band.right = std::max(band.right, b);
  }
  if (band.top < 0) return DirtyBand{};
  return band;
}

void dirtyRegion(const ScreenPixels& now, const ScreenPixels& shown, std::vector<DirtyBand>& out) {
  constexpr int kRuns = raster::kWidth / kDirtyRun;
  out.clear();
  for (int top = 0; top < raster::kHeight; top += kDirtyStrip) {
    const int end = std::min(raster::kHeight, top + kDirtyStrip);
    bool changed[kRuns] = {};
    int first = -1, last = -1;
    // Eight bytes at a time: the browser's C library compares byte by byte.
    for (int y = top; y < end; ++y) {
      bool any = false;
      // No early exit at the first difference: changed gathers the runs of all the strip's rows.
      for (int r = 0; r < kRuns; ++r)
        if (runDiffers(now, shown, y, r * kDirtyRun)) changed[r] = any = true;
      if (!any) continue;
      if (first < 0) first = y;
      last = y;
    }
    if (first < 0) continue;
    for (int r = 0; r < kRuns;) {
      if (!changed[r]) {
        ++r;
        continue;
      }
      // A stretch of changed runs, with the gaps shorter than kDirtyGap taken in.
      int stop = r;
      // Changed runs 2 and 6 are joined, since 6 - 2 = 4, into columns 16 to 55; runs 2 and 7
      // alone give two rectangles.
      for (int next = r + 1; next < kRuns && next - stop <= kDirtyGap; ++next)
        if (changed[next]) stop = next;
      out.push_back(DirtyBand{first, last, r * kDirtyRun, (stop + 1) * kDirtyRun - 1});
      r = stop + 1;
    }
  }
}

DirtyBand copyChangedRuns(const ScreenPixels& now, ScreenPixels& shown, const std::vector<DirtyBand>& region, bool all,
                          const uint32_t (&colours)[16], uint32_t* rgb) {
  DirtyBand rows{raster::kHeight, -1, 0, raster::kWidth - 1};
  for (const DirtyBand& r : region) {
    rows.top = std::min(rows.top, r.top);
    rows.bottom = std::max(rows.bottom, r.bottom);
    for (int y = r.top; y <= r.bottom; ++y)
      for (int x = r.left; x <= r.right; x += kDirtyRun) {
        // A rectangle can also cover unchanged runs, from joined gaps or other rows, and these are
        // skipped. r.left must be a multiple of kDirtyRun, as it is in dirtyRegion's output and
        // kWholeScreen.
        if (!all && !runDiffers(now, shown, y, x)) continue;
        std::memcpy(&shown[y][x], &now[y][x], kDirtyRun);
        uint32_t* out = rgb + static_cast<size_t>(y) * raster::kWidth + x;
        for (int i = 0; i < kDirtyRun; ++i) out[i] = colours[now[y][x + i] & 15];
      }
  }
  return rows.empty() ? DirtyBand{} : rows;
}

}  // namespace kt
