// Which part of the framebuffer changed since it was last shown. The band:
// the rows from the first to the last that differ, and across them the
// columns from the leftmost to the rightmost difference. The region: the
// same, finer, as rectangles, so that scattered changes (a circle and a
// line far apart) cost about their own size and not the whole band's.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/raster/raster.h"

namespace kt {

using ScreenPixels = uint8_t[raster::kHeight][raster::kWidth];

struct DirtyBand {
  int top = 0, bottom = -1;  // rows, inclusive
  int left = 0, right = -1;  // columns, inclusive
  bool empty() const { return bottom < top; }
};

// The band in which now differs from shown; empty when they are the same.
DirtyBand dirtyBand(const ScreenPixels& now, const ScreenPixels& shown);

// The whole screen.
constexpr DirtyBand kWholeScreen{0, raster::kHeight - 1, 0, raster::kWidth - 1};

// The region's grain: pixels are compared in runs of kDirtyRun along a row
// (8 bytes at once), and the rows in strips of kDirtyStrip. Each strip adds
// one rectangle for each stretch of changed runs, from the strip's first to
// its last changed row; stretches closer than kDirtyGap runs are joined,
// since each rectangle costs the window system a request.
constexpr int kDirtyRun = 8, kDirtyStrip = 16, kDirtyGap = 4;

// Rectangles, disjoint, in order of rows and then columns, that cover every
// pixel in which now differs from shown (and none of a run or a strip that
// holds no difference). Empty when the two are the same.
void dirtyRegion(const ScreenPixels& now, const ScreenPixels& shown, std::vector<DirtyBand>& out);

// What is to be drawn: the whole screen when all is set, else the region.
inline void changedRegion(const ScreenPixels& now, const ScreenPixels& shown, bool all, std::vector<DirtyBand>& out) {
  if (all) out.assign(1, kWholeScreen);
  else dirtyRegion(now, shown, out);
}

// Whether the run of kDirtyRun pixels of row y from column x differs.
inline bool runDiffers(const ScreenPixels& now, const ScreenPixels& shown, int y, int x) {
  uint64_t a, b;
  std::memcpy(&a, &now[y][x], 8);
  std::memcpy(&b, &shown[y][x], 8);
  return a != b;
}

// Brings shown up to date with now in the region's runs that differ (all of
// its runs when all is set), and writes their colours, colours[index & 15],
// into rgb, a copy of the screen with one 32-bit pixel for each. Returns the
// rows the region spans (empty when it is).
DirtyBand copyChangedRuns(const ScreenPixels& now, ScreenPixels& shown, const std::vector<DirtyBand>& region, bool all,
                          const uint32_t (&colours)[16], uint32_t* rgb);

}  // namespace kt
