/*
 * Packs the screen's byte-per-pixel indices into 4-bit rows for the indexed PNG encoder.
 */
#include "platform/pictures/png_writer.h"

#include <vector>

#include "platform/pictures/png_codec.h"
#include "platform/raster/raster.h"

namespace kt {

bool encodeScreenPng(const uint8_t* pixels, std::string& png, std::string& error) {
  std::vector<uint8_t> rows(static_cast<size_t>(raster::kHeight) * raster::kWidth / 2);
  // One flat loop suffices because the even width keeps each pair within a row; pixels 3, 10 give
  // 0x3A.
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i] = static_cast<uint8_t>((pixels[2 * i] & 15) << 4 | (pixels[2 * i + 1] & 15));
  return encodeIndexedPng({rows.data(), raster::kWidth, raster::kHeight}, png, error);
}

}  // namespace kt
