// Which part of the framebuffer changed since it was last shown: the rows
// from the first to the last that differ, and across them the columns from
// the leftmost to the rightmost difference. A backend repaints only that band.
#pragma once
#include <cstdint>

#include "platform/raster.h"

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

}  // namespace kt
