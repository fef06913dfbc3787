/*
 * Tests the drawing state and the pixels of the framebuffer against fixed ranges, returning the
 * first fault as text, or nothing when all hold.
 */
#include "support/drive/screen_check.h"

namespace drive {

std::string screenBroken(const raster::State& s) {
  const raster::Viewport& v = s.view;
  // The right and bottom edges are part of the viewport, so each must stay below the screen's
  // size.
  if (v.left < 0 || v.top < 0 || v.right >= raster::kWidth || v.bottom >= raster::kHeight || v.left > v.right ||
      v.top > v.bottom)
    return "viewport (" + std::to_string(v.left) + "," + std::to_string(v.top) + ")-(" + std::to_string(v.right) + "," +
           std::to_string(v.bottom) + ") leaves the screen";
  if (s.color < 0 || s.color > 15) return "drawing colour " + std::to_string(s.color);
  if (s.fillColor < 0 || s.fillColor > 15) return "fill colour " + std::to_string(s.fillColor);
  if (s.fillPattern < 0 || s.fillPattern > 11) return "fill pattern " + std::to_string(s.fillPattern);
  if (s.thickness != 1 && s.thickness != 3) return "line thickness " + std::to_string(s.thickness);
  return "";
}

std::string pixelsBroken(const raster::State& s) {
  const uint8_t* p = &s.pixels[0][0];
  // Values up to 15 use only the low four bits, so their OR stays within 15, while a single 16
  // lifts it above. The slower search for the place runs only then.
  uint8_t all = 0;
  for (size_t i = 0; i < sizeof s.pixels; ++i) all |= p[i];
  if (all <= 15) return "";
  for (size_t i = 0; i < sizeof s.pixels; ++i)
    if (p[i] > 15)
      return "pixel (" + std::to_string(i % raster::kWidth) + "," + std::to_string(i / raster::kWidth) + ") holds " +
             std::to_string(p[i]);
  return "";
}

}  // namespace drive
