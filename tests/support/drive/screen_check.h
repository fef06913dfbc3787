// The framebuffer's own invariants: a write outside the screen's pixels
// would land in the state that follows them.
#pragma once
#include <string>

#include "platform/raster/raster.h"

namespace drive {

// Viewport inside the screen, colours and fill style in their ranges.
std::string screenBroken(const raster::State& s);
// Every pixel a palette index 0..15.
std::string pixelsBroken(const raster::State& s);

}  // namespace drive
