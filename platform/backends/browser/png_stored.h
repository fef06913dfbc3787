// A PNG encoder without libpng, for builds that have none (the browser): the
// 16-colour screen as a 4-bit indexed image in stored (uncompressed) deflate
// blocks. Larger than libpng's file, the same pixels.
#pragma once
#include <cstdint>
#include <string>

namespace kt {

std::string encodeScreenPngStored(const uint8_t* pixels /* 640*480 indices 0..15 */);

}  // namespace kt
