#include "platform/backends/browser/browser_keys.h"

#include <cstdint>

#include "platform/backends/shared/keymap.h"
#include "platform/text/cp437.h"

namespace kt::browserkeys {

namespace {

struct NamedKey {
  std::string_view browser;  // KeyboardEvent.key
  const char* table;         // name in the key table
};

// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {"Enter", "Enter"},     {"Escape", "Esc"},        {"Esc", "Esc"},
    {"Tab", "Tab"},         {"Backspace", "Backspace"},
    {"F1", "F1"}, {"F2", "F2"}, {"F3", "F3"}, {"F4", "F4"}, {"F5", "F5"},
    {"F6", "F6"}, {"F7", "F7"}, {"F8", "F8"}, {"F9", "F9"}, {"F10", "F10"},
    {"ArrowUp", "Up"},      {"ArrowDown", "Down"},    {"ArrowLeft", "Left"}, {"ArrowRight", "Right"},
    {"Up", "Up"},           {"Down", "Down"},         {"Left", "Left"},      {"Right", "Right"},
    {"Home", "Home"},       {"End", "End"},           {"PageUp", "PgUp"},    {"PageDown", "PgDn"},
    {"Insert", "Ins"},      {"Delete", "Del"},        {"Del", "Del"},
};
// clang-format on

// Left to the browser: its own full screen key, developer tools, and keys
// that give the program nothing.
constexpr std::string_view kBrowserKeys[] = {
    "F11",     "F12",        "Shift", "Control",      "Alt",         "AltGraph",    "Meta",    "OS",      "CapsLock",
    "NumLock", "ScrollLock", "Dead",  "Unidentified", "PrintScreen", "ContextMenu", "Process", "Compose",
};

// The one character of key, or 0 when key is a name ("Enter") or more than one character.
char32_t singleCharacter(std::string_view key) {
  size_t pos = 0;
  char32_t c = 0;
  if (!decodeUtf8(key, pos, c) || pos != key.size()) return 0;
  return c;
}

// The key-table name of a key with Ctrl or Alt. Letters follow the layout
// where they are Latin letters, else their position; digits are taken by
// position, so that Alt+1 works on layouts whose digit keys carry other
// characters.
std::string combinationName(const KeyEvent& e, char32_t c) {
  if (e.code.size() == 6 && e.code.substr(0, 5) == "Digit") return std::string(e.code.substr(5));
  if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
  if (c > ' ' && c < 127) return std::string(1, static_cast<char>(c));
  if (e.code.size() == 4 && e.code.substr(0, 3) == "Key") return std::string(e.code.substr(3));
  if (c == ' ') return "Space";
  return {};
}

}  // namespace

KeyDown keyDown(const KeyEvent& e) {
  for (const std::string_view k : kBrowserKeys)
    if (e.key == k) return {};
  if (e.meta) return {};  // the desktop's and the browser's shortcuts
  // Tab moves the focus on, as on every page; no program gives it a meaning.
  if (e.key == "Tab" && !e.ctrl && !e.alt) return {};

  // AltGr arrives as Ctrl+Alt on some systems: a character it makes is text.
  // Letters and digits stay Ctrl+Alt combinations.
  const char32_t c = singleCharacter(e.key);
  const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  const bool altGrText = e.ctrl && e.alt && c > ' ' && c != 127 && !letterOrDigit;
  const bool ctrl = e.ctrl && !altGrText, alt = e.alt && !altGrText;

  std::string name;
  for (const NamedKey& k : kNamedKeys)
    if (k.browser == e.key) name = k.table;
  if (name.empty() && (ctrl || alt) && c != 0) name = combinationName(e, c);

  if (!name.empty()) {
    const KeyEntry* entry = findKey(name);
    if (!entry) return {{}, !(ctrl || alt)};
    // The BIOS gives Alt precedence over Ctrl over Shift.
    const Modifier m = alt ? Modifier::Alt : ctrl ? Modifier::Ctrl : e.shift ? Modifier::Shift : Modifier::None;
    const int code = keyCode(*entry, m);
    if (ctrl || alt) return code == kNone ? KeyDown{} : KeyDown{keyBytes(code), true, true};
    if (code >= kExtended || isControlByte(code)) return {keyBytes(code), true};
  }
  if (ctrl || alt) return {};  // a combination the keyboard does not have
  if (c == 0) return {};
  // A printable character, in code page 437; one it lacks gives nothing.
  const int byte = cp437FromUnicode(c);
  if (byte >= 32 && byte != 127) return {std::string(1, static_cast<char>(byte)), true};
  return {{}, true};
}

int readKeyCode(const std::string& bytes) {
  if (bytes.empty()) return -1;
  const size_t at = bytes[0] == '\0' && bytes.size() > 1 ? 1 : 0;
  return static_cast<uint8_t>(bytes[at]);
}

}  // namespace kt::browserkeys
