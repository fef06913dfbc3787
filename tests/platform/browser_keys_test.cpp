// The page's key events as key-buffer bytes: the same bytes the window gives.
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/browser/browser_keys.h"

namespace {

using kt::browserkeys::keyDown;
using kt::browserkeys::KeyEvent;

constexpr int S = 1, C = 2, A = 4, M = 8;

struct Case {
  const char* key;
  const char* code;
  int mods;
  std::string bytes;
  bool keep;
};

KeyEvent event(const Case& c) {
  KeyEvent e;
  e.key = c.key;
  e.code = c.code;
  e.shift = c.mods & S;
  e.ctrl = c.mods & C;
  e.alt = c.mods & A;
  e.meta = c.mods & M;
  return e;
}

std::string x(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(BrowserKeys, EventsGiveTheKeyBufferBytes) {
  const Case cases[] = {
      {"F1", "F1", 0, x(59), true},
      {"F2", "F2", A, x(105), true},
      {"F5", "F5", 0, x(63), true},  // kept from the browser: no reload
      {"F10", "F10", S, x(93), true},
      {"ArrowLeft", "ArrowLeft", C, x(115), true},
      {"ArrowUp", "ArrowUp", 0, x(72), true},
      {"Home", "Numpad7", 0, x(71), true},  // the keypad with Num Lock off
      {"PageDown", "PageDown", 0, x(81), true},
      {"Insert", "Insert", 0, x(82), true},
      {"Delete", "Delete", C, x(147), true},
      {"Tab", "Tab", S, "", false},  // the focus moves on, as on every page
      {"Tab", "Tab", 0, "", false},
      {"Tab", "Tab", C, x(148), true},
      {"Backspace", "Backspace", 0, "\b", true},
      {"Enter", "NumpadEnter", 0, "\r", true},
      {"Enter", "Enter", C, "\n", true},
      {"Escape", "Escape", 0, "\x1b", true},
      {"Escape", "Escape", A, x(1), true},
      {"Q", "KeyQ", S, "Q", true},
      {"q", "KeyQ", 0, "q", true},
      {" ", "Space", 0, " ", true},
      {"ñ", "Semicolon", 0, "\xa4", true},
      {"á", "Quote", 0, "\xa0", true},
      {"Ñ", "Semicolon", S, "\xa5", true},
      {"w", "KeyW", C, "\x17", true},
      {"x", "KeyX", A, x(45), true},
      {"z", "KeyY", A, x(44), true},   // a German layout: the letter, not the position
      {"ф", "KeyA", C, "\x01", true},  // a Cyrillic layout: the position
      {"!", "Digit1", A, x(120), true},
      {"7", "Numpad7", 0, "7", true},     // Num Lock on
      {"@", "KeyQ", C | A, "@", true},    // AltGr as Ctrl+Alt
      {"€", "KeyE", C | A, "", true},     // a character code page 437 lacks
      {"q", "KeyQ", C | A, x(16), true},  // Alt wins over Ctrl
      {"ñ", "Semicolon", C, "", false},   // a combination that gives nothing is the browser's
      {"F11", "F11", 0, "", false},       // the browser's own full screen
      {"F12", "F12", 0, "", false},
      {"Shift", "ShiftLeft", S, "", false},
      {"Dead", "BracketLeft", 0, "", false},
      {"c", "KeyC", M, "", false},  // the system's shortcuts
  };
  for (const Case& c : cases) {
    const auto d = keyDown(event(c));
    EXPECT_EQ(d.bytes, c.bytes) << c.key << " " << c.code << " mods " << c.mods;
    EXPECT_EQ(d.keep, c.keep) << c.key << " " << c.code << " mods " << c.mods;
  }
}

// Whether the program gets a combination is the page's choice, by the code
// readKey makes of its bytes; AltGr text and plain keys are no combination.
TEST(BrowserKeys, CombinationsAreToldApartWithTheirCodes) {
  const struct {
    Case c;
    bool combination;
    int code;
  } cases[] = {
      {{"r", "KeyR", C, "\x12", true}, true, 18}, {{"ArrowLeft", "ArrowLeft", A, x(155), true}, true, 155},
      {{"F4", "F4", C, x(97), true}, true, 97},   {{"@", "KeyQ", C | A, "@", true}, false, '@'},
      {{"F4", "F4", 0, x(62), true}, false, 62},  {{"q", "KeyQ", 0, "q", true}, false, 'q'},
  };
  for (const auto& t : cases) {
    const auto d = keyDown(event(t.c));
    EXPECT_EQ(d.bytes, t.c.bytes) << t.c.key << " mods " << t.c.mods;
    EXPECT_EQ(d.combination, t.combination) << t.c.key << " mods " << t.c.mods;
    EXPECT_EQ(kt::browserkeys::readKeyCode(d.bytes), t.code) << t.c.key << " mods " << t.c.mods;
  }
  EXPECT_EQ(kt::browserkeys::readKeyCode(""), -1);
}

}  // namespace
