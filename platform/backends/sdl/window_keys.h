// How the window backend turns SDL keyboard events into key-buffer bytes.
// Plain ints stand in for SDL's types so that this header pulls in no SDL;
// the values are SDL's own keycodes, scancodes and KMOD_* masks.
#pragma once
#include <cstdint>
#include <string>

namespace kt::windowkeys {

// What one key-down gives.
struct KeyDown {
  int code = -1;          // a key-table code (kNone: nothing from the key-down itself)
  bool dropText = false;  // the text input that SDL sends for this press must be ignored
};

// Modifier keys give nothing; keys whose byte is printable are left to text
// input, which follows the keyboard layout; extended keys, control bytes and
// every Ctrl or Alt combination come from the key table and drop the text.
KeyDown keyDown(int32_t sdlKey, int sdlScancode, uint16_t sdlMod);

// The code page 437 bytes of a text input event; characters without a byte
// are dropped, and so is all text while Alt is held.
std::string textBytes(const char* utf8, uint16_t sdlMod);

}  // namespace kt::windowkeys
