#include "platform/backends/shared/dirty_band.h"

#include <algorithm>
#include <cstring>

namespace kt {

static_assert(raster::kWidth % kDirtyRun == 0 && kDirtyRun == 8);

DirtyBand dirtyBand(const ScreenPixels& now, const ScreenPixels& shown) {
  DirtyBand band;
  band.top = -1;
  band.left = raster::kWidth;
  for (int y = 0; y < raster::kHeight; ++y) {
    if (std::memcmp(now[y], shown[y], raster::kWidth) == 0) continue;
    if (band.top < 0) band.top = y;
    band.bottom = y;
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
    for (int y = top; y < end; ++y) {
      if (std::memcmp(now[y], shown[y], raster::kWidth) == 0) continue;
      if (first < 0) first = y;
      last = y;
      for (int r = 0; r < kRuns; ++r)
        if (!changed[r] && runDiffers(now, shown, y, r * kDirtyRun)) changed[r] = true;
    }
    if (first < 0) continue;
    for (int r = 0; r < kRuns;) {
      if (!changed[r]) {
        ++r;
        continue;
      }
      // A stretch of changed runs, with the gaps shorter than kDirtyGap taken in.
      int stop = r;
      for (int next = r + 1; next < kRuns && next - stop <= kDirtyGap; ++next)
        if (changed[next]) stop = next;
      out.push_back(DirtyBand{first, last, r * kDirtyRun, (stop + 1) * kDirtyRun - 1});
      r = stop + 1;
    }
  }
}

}  // namespace kt
