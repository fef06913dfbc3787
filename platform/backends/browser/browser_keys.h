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
  std::string bytes;         // what goes into the key buffer, possibly nothing
  bool keep = false;         // the page takes the key: the browser must not act on it
  bool combination = false;  // a Ctrl or Alt combination (AltGr text is none)
};

// Tab and Shift+Tab are the browser's (focus moves on), as are Ctrl and Alt
// combinations that give no bytes. Whether a combination that does give
// bytes stays with the program is the page's choice (readKeyCode of its bytes).
KeyDown keyDown(const KeyEvent& e);

// The code readKey makes of a key's bytes: the scan code of an extended key,
// else the character; -1 for no bytes.
int readKeyCode(const std::string& bytes);

}  // namespace kt::browserkeys
