// The 16 colours of the EGA/VGA palette as red, green, blue bytes: what a
// colour index looks like in the window and in saved pictures.
#pragma once
#include <cstdint>

namespace kt {

extern const uint8_t kEgaPalette[16][3];

}  // namespace kt
