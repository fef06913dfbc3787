// The key reader of both editors.
#pragma once
#include <cstdint>

namespace kt {

using KeyCode = uint8_t;

// Blocks until a key is available and returns its code: the character code of
// an ordinary key, or the scan code that follows the 0 byte of an extended key.
KeyCode readKey();

}  // namespace kt
