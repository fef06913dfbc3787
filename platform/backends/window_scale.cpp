/*
 * Works out sizes in whole numbers: the largest window scale that fits, the centred 4:3 rectangle,
 * and the enlargement before smooth scaling.
 */
#include "platform/backends/window_scale.h"

#include <algorithm>

#include "platform/raster.h"
#include "platform/settings.h"

namespace kt {

int largestFittingScale(int usableW, int usableH) {
  int scale = 1;
  while (scale < kMaxWindowScale && (scale + 1) * raster::kWidth + kFrameRoomW <= usableW &&
         (scale + 1) * raster::kHeight + kFrameRoomH <= usableH)
    ++scale;
  return scale;
}

// 1920x1080 is too wide, so the height is kept: 1440x1080 at x = 240.
ScaleRect aspectRect(int w, int h) {
  ScaleRect r;
  // w:h against 4:3, in whole numbers.
  if (static_cast<long>(w) * raster::kHeight <= static_cast<long>(h) * raster::kWidth) {
    r.w = w;
    r.h = static_cast<int>(static_cast<long>(w) * raster::kHeight / raster::kWidth);
  } else {
    r.h = h;
    r.w = static_cast<int>(static_cast<long>(h) * raster::kWidth / raster::kHeight);
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

// Rounds up, so the smooth step need not enlarge unless the limit is hit; 1440x1080 asks for 3.
int sharpPrescale(const ScaleRect& target) {
  const int byWidth = (target.w + raster::kWidth - 1) / raster::kWidth;
  const int byHeight = (target.h + raster::kHeight - 1) / raster::kHeight;
  return std::clamp(std::max(byWidth, byHeight), 1, kMaxWindowScale);
}

}  // namespace kt
