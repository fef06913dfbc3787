// Key presses of a web page (KeyboardEvent.key and .code with the modifier
// flags) as the DOS-style key-buffer bytes. Plain code, so that it is tested
// natively as well.
#pragma once
#include <string>
#include <string_view>

namespace kt::browserkeys {

struct KeyEvent {
  std::string_view key;   // KeyboardEvent.key: "F1", "ArrowLeft", "a", "ñ", ...
  std::string_view code;  // KeyboardEvent.code: "KeyA", "Digit1", "Numpad7", ...
  bool shift = false, ctrl = false, alt = false, meta = false;
};

struct KeyDown {
  std::string bytes;  // what goes into the key buffer, possibly nothing
  bool keep = false;  // the page takes the key: the browser must not act on it
};

KeyDown keyDown(const KeyEvent& e);

}  // namespace kt::browserkeys
