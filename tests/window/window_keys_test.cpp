// The mapping of SDL key events onto the key table, walked entry by entry,
// and the cases where a real keyboard differs from the table's names.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/backends/sdl/window_keys.h"
#include "platform/backends/shared/keymap.h"

namespace {

using kt::kExtended;
using kt::kNone;
using kt::windowkeys::keyDown;
using kt::windowkeys::textBytes;

// Checks the two functions that share one key press: keyDown turns the SDL key event into a key
// code and says whether the text that follows is to be dropped, and textBytes turns that text into
// code page 437 bytes. The first test walks kKeyTable under four modifier states, with realKeyFor
// supplying the SDL key for an entry's name. The second gives keyDown literal cases whose expected
// codes are written out here, with X building the extended ones from a scan number. The third
// covers textBytes alone.
constexpr int X(int scan) { return kExtended + scan; }

// The first two arguments of keyDown: the SDL keycode, which follows the layout, and the scancode,
// which follows the position on the keyboard.
struct RealKey {
  int32_t key;
  int scancode;
};

// The key of a US keyboard that carries a key-table name.
bool realKeyFor(std::string_view name, RealKey& out) {
  static const struct {
    const char* name;
    int32_t key;
    // clang-format off
  } kNamed[] = {
      {"Enter", SDLK_RETURN}, {"Esc", SDLK_ESCAPE}, {"Tab", SDLK_TAB}, {"Backspace", SDLK_BACKSPACE},
      {"Space", SDLK_SPACE},  {"F1", SDLK_F1},      {"F2", SDLK_F2},   {"F3", SDLK_F3},
      {"F4", SDLK_F4},        {"F5", SDLK_F5},      {"F6", SDLK_F6},   {"F7", SDLK_F7},
      {"F8", SDLK_F8},        {"F9", SDLK_F9},      {"F10", SDLK_F10}, {"F11", SDLK_F11},
      {"F12", SDLK_F12},      {"Home", SDLK_HOME},  {"Up", SDLK_UP},   {"PgUp", SDLK_PAGEUP},
      {"Left", SDLK_LEFT},    {"Right", SDLK_RIGHT}, {"End", SDLK_END}, {"Down", SDLK_DOWN},
      {"PgDn", SDLK_PAGEDOWN}, {"Ins", SDLK_INSERT}, {"Del", SDLK_DELETE},
  };
  // clang-format on
  for (const auto& n : kNamed)
    if (name == n.name) {
      // These keys must be recognised by keycode alone, so the scancode is left unknown.
      out = {n.key, SDL_SCANCODE_UNKNOWN};
      return true;
    }
  // Past the named keys only one-character names are known. False makes the caller's assertion
  // fail, so a new table name needs an entry above.
  if (name.size() != 1) return false;
  const char c = name[0];
  if (c >= 'A' && c <= 'Z') {
    // SDL keycodes for letters are lower case, while the table names are capitals: "C" becomes 'c'
    // with SDL_SCANCODE_A + 2, which is SDL_SCANCODE_C.
    out = {c - 'A' + 'a', SDL_SCANCODE_A + (c - 'A')};
    return true;
  }
  if (c >= '1' && c <= '9') {
    out = {c, SDL_SCANCODE_1 + (c - '1')};
    return true;
  }
  // SDL numbers the digit scancodes 1 to 9 and then 0, so the sum used for the other digits would
  // land on the scancode before SDL_SCANCODE_1.
  if (c == '0') {
    out = {'0', SDL_SCANCODE_0};
    return true;
  }
  return false;
}

// Bounds of printable ASCII, 32 to 126. Control codes such as 13 for Enter, and 127, fall outside.
bool isPrintable(int code) { return code >= 32 && code < 127; }

TEST(WindowKeys, EveryTableEntryComesFromItsRealKey) {
  // One side of the keyboard stands for each modifier here; Right Shift, Left Ctrl and Right Alt
  // have rows in RealKeyboardCases.
  const struct {
    uint16_t mod;
    kt::Modifier m;
  } kStates[] = {{KMOD_NONE, kt::Modifier::None},
                 {KMOD_LSHIFT, kt::Modifier::Shift},
                 {KMOD_RCTRL, kt::Modifier::Ctrl},
                 {KMOD_LALT, kt::Modifier::Alt}};
  for (int i = 0; i < kt::kKeyTableSize; ++i) {
    const kt::KeyEntry& entry = kt::kKeyTable[i];
    RealKey real;
    // Must stop the test, since real is left unset when the name is not found.
    ASSERT_TRUE(realKeyFor(entry.name, real)) << "no real key for " << entry.name;
    for (const auto& state : kStates) {
      SCOPED_TRACE(std::string(entry.name) + " modifier " + std::to_string(state.mod));
      const int want = kt::keyCode(entry, state.m);
      const kt::windowkeys::KeyDown got = keyDown(real.key, real.scancode, state.mod);
      // Only these two states may leave a key to text input. Under Ctrl or Alt even an entry
      // without a code must drop its text, as Ctrl+1 does in RealKeyboardCases.
      const bool plainOrShift = state.m == kt::Modifier::None || state.m == kt::Modifier::Shift;
      if (plainOrShift && (isPrintable(want) || want == kNone)) {
        // Left to text input, which brings the layout's character.
        EXPECT_EQ(got.code, kNone);
        EXPECT_FALSE(got.dropText);
        if (want != kNone) {
          // Printable ASCII has the same byte in UTF-8 and in code page 437, so the table's code
          // serves as both the input and the expected output.
          const char text[2] = {static_cast<char>(want), 0};
          EXPECT_EQ(textBytes(text, state.mod), std::string(1, static_cast<char>(want)));
        }
        continue;
      }
      EXPECT_EQ(got.code, want);
      EXPECT_TRUE(got.dropText) << "one press would give a character as well";
    }
  }
}

// One call of keyDown: key, scancode and mod go in, code and dropText are expected back.
struct KeyCase {
  const char* what;
  int32_t key;
  int scancode;
  uint16_t mod;
  int code;
  bool dropText;
};

TEST(WindowKeys, RealKeyboardCases) {
  // Letters under Ctrl give their place in the alphabet, so C is 3 and Z is 26, with or without
  // Caps Lock. Alt+digit goes by scancode, which is why the key that types & still gives X(120). A
  // keypad key acts as a cursor key with Num Lock off, or with Shift while it is on; with Num Lock
  // alone its digit is left to the text event. A code of kNone with dropText true means the press
  // is swallowed whole.
  const KeyCase kCases[] = {
      {"F1", SDLK_F1, 0, KMOD_NONE, X(59), true},
      {"Alt+F2", SDLK_F2, 0, KMOD_LALT, X(105), true},
      {"Ctrl+Left", SDLK_LEFT, 0, KMOD_LCTRL, X(115), true},
      {"Shift+Tab", SDLK_TAB, 0, KMOD_RSHIFT, X(15), true},
      {"Enter", SDLK_RETURN, 0, KMOD_NONE, 13, true},
      {"keypad Enter", SDLK_KP_ENTER, 0, KMOD_NUM, 13, true},
      {"Esc", SDLK_ESCAPE, 0, KMOD_NONE, 27, true},
      {"Backspace", SDLK_BACKSPACE, 0, KMOD_NONE, 8, true},
      {"Tab", SDLK_TAB, 0, KMOD_NONE, 9, true},
      {"Ctrl+C", 'c', SDL_SCANCODE_C, KMOD_LCTRL, 3, true},
      {"Ctrl+Z with Caps Lock", 'z', SDL_SCANCODE_Z, KMOD_RCTRL | KMOD_CAPS, 26, true},
      {"Ctrl+Z", 'z', SDL_SCANCODE_Z, KMOD_LCTRL, 26, true},
      {"Ctrl+Y", 'y', SDL_SCANCODE_Y, KMOD_LCTRL, 25, true},
      {"F6", SDLK_F6, 0, KMOD_NONE, X(64), true},
      {"Alt+Q", 'q', SDL_SCANCODE_Q, KMOD_LALT, X(16), true},
      {"Alt+M", 'm', SDL_SCANCODE_M, KMOD_RALT, X(50), true},
      {"Alt+1", '1', SDL_SCANCODE_1, KMOD_LALT, X(120), true},
      {"Alt+0", '0', SDL_SCANCODE_0, KMOD_LALT, X(129), true},
      {"Alt+1 on a layout whose digit key is &", '&', SDL_SCANCODE_1, KMOD_LALT, X(120), true},
      {"Alt wins over Ctrl", SDLK_F1, 0, KMOD_LALT | KMOD_LCTRL, X(104), true},
      {"keypad 8, Num Lock off", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, X(72), true},
      {"keypad 7, Num Lock off", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NONE, X(71), true},
      {"keypad 3, Num Lock off", SDLK_KP_3, SDL_SCANCODE_KP_3, KMOD_NONE, X(81), true},
      {"keypad 0, Num Lock off", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, X(82), true},
      {"keypad point, Num Lock off", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, X(83), true},
      {"Ctrl+keypad 4, Num Lock off", SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_LCTRL, X(115), true},
      {"Shift+keypad 8, Num Lock on", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, X(72), true},
      {"keypad 5, Num Lock off", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, kNone, true},
      {"keypad 8, Num Lock on: the digit comes as text", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, kNone, false},
      {"Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, kNone, false},
      {"Ctrl alone", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, kNone, false},
      {"Alt alone", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, kNone, false},
      {"Num Lock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NUM, kNone, false},
      {"a", 'a', SDL_SCANCODE_A, KMOD_NONE, kNone, false},
      {"Shift+a", 'a', SDL_SCANCODE_A, KMOD_LSHIFT, kNone, false},
      {"n with tilde", 0xF1, SDL_SCANCODE_SEMICOLON, KMOD_NONE, kNone, false},
      {"Ctrl+1 gives nothing", '1', SDL_SCANCODE_1, KMOD_LCTRL, kNone, true},
      {"Super+a gives nothing", 'a', SDL_SCANCODE_A, KMOD_LGUI, kNone, true},
  };
  for (const KeyCase& c : kCases) {
    const kt::windowkeys::KeyDown got = keyDown(c.key, c.scancode, c.mod);
    EXPECT_EQ(got.code, c.code) << c.what;
    EXPECT_EQ(got.dropText, c.dropText) << c.what;
  }
}

TEST(WindowKeys, TextBecomesCodePage437) {
  // A character outside the code page is left out and its neighbours stay. Alt or Super held down
  // discards the whole text, while KMOD_MODE lets it through, since AltGr is how some layouts type
  // characters such as @.
  const struct {
    const char* utf8;
    uint16_t mod;
    const char* bytes;
  } kCases[] = {
      {"a", KMOD_NONE, "a"},
      {"Q", KMOD_LSHIFT, "Q"},
      {"\xC3\xB1", KMOD_NONE, "\xA4"},      // ñ
      {"\xC3\x91", KMOD_LSHIFT, "\xA5"},    // Ñ
      {"\xC3\xA1", KMOD_NONE, "\xA0"},      // á
      {"\xC2\xBF", KMOD_NONE, "\xA8"},      // ¿
      {"x\xE2\x82\xACy", KMOD_NONE, "xy"},  // € has no byte
      {"x", KMOD_LALT, ""},                 // Alt+x is the Alt code alone
      {"@", KMOD_MODE, "@"},                // AltGr is not Alt
      {"x", KMOD_RGUI, ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(textBytes(c.utf8, c.mod), c.bytes) << c.utf8;
}

}  // namespace
