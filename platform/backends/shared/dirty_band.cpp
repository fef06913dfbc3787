#include "platform/backends/shared/dirty_band.h"

#include <algorithm>
#include <cstring>

namespace kt {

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

}  // namespace kt
