// Key translation of the window backend: SDL key-downs and text input to
// DOS key-buffer bytes, through the platform's key table.
#include "platform/backends/sdl/window_keys.h"

#include "platform/backends/sdl/sdl_library.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/backends/shared/keymap.h"
#include "platform/text/cp437.h"

namespace kt {

namespace windowkeys {
namespace {

bool isModifierKey(int32_t key) {
  // clang-format off
  switch (key) {
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI:
    case SDLK_MODE: case SDLK_NUMLOCKCLEAR: case SDLK_CAPSLOCK: case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
  // clang-format on
}

struct NamedKey {
  int32_t key;
  const char* name;  // in the key table; nullptr: the key gives nothing
};

// clang-format off
constexpr NamedKey kNamedKeys[] = {
    {SDLK_RETURN, "Enter"}, {SDLK_KP_ENTER, "Enter"}, {SDLK_ESCAPE, "Esc"},
    {SDLK_TAB, "Tab"},      {SDLK_BACKSPACE, "Backspace"}, {SDLK_SPACE, "Space"},
    {SDLK_F1, "F1"},   {SDLK_F2, "F2"},   {SDLK_F3, "F3"},   {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},   {SDLK_F6, "F6"},   {SDLK_F7, "F7"},   {SDLK_F8, "F8"},
    {SDLK_F9, "F9"},   {SDLK_F10, "F10"}, {SDLK_F11, "F11"}, {SDLK_F12, "F12"},
    {SDLK_UP, "Up"},     {SDLK_DOWN, "Down"}, {SDLK_LEFT, "Left"},   {SDLK_RIGHT, "Right"},
    {SDLK_HOME, "Home"}, {SDLK_END, "End"},   {SDLK_PAGEUP, "PgUp"}, {SDLK_PAGEDOWN, "PgDn"},
    {SDLK_INSERT, "Ins"}, {SDLK_DELETE, "Del"},
};
// clang-format on

// The keypad as cursor keys: with Num Lock off, or with it on and Shift held.
// clang-format off
constexpr NamedKey kKeypad[] = {
    {SDLK_KP_7, "Home"}, {SDLK_KP_8, "Up"},    {SDLK_KP_9, "PgUp"},
    {SDLK_KP_4, "Left"}, {SDLK_KP_5, nullptr}, {SDLK_KP_6, "Right"},
    {SDLK_KP_1, "End"},  {SDLK_KP_2, "Down"},  {SDLK_KP_3, "PgDn"},
    {SDLK_KP_0, "Ins"},  {SDLK_KP_PERIOD, "Del"},
};
// clang-format on

// The key-table name of an ordinary key. Letters follow the layout; the
// digit row is taken by position, so that Alt+1 works on layouts whose
// digit keys carry other characters.
std::string ordinaryName(int32_t key, int scancode) {
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
    return std::string(1, scancode == SDL_SCANCODE_0 ? '0' : static_cast<char>('1' + scancode - SDL_SCANCODE_1));
  if (key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(key - 'a' + 'A'));
  if (key > ' ' && key < 127) return std::string(1, static_cast<char>(key));
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return std::string(1, static_cast<char>('A' + scancode - SDL_SCANCODE_A));
  return {};
}

}  // namespace

KeyDown keyDown(int32_t sdlKey, int sdlScancode, uint16_t sdlMod) {
  if (isModifierKey(sdlKey)) return {};
  if (sdlMod & KMOD_GUI) return {kNone, true};  // desktop shortcuts, not keys of a PC keyboard
  const bool alt = sdlMod & KMOD_ALT, ctrl = sdlMod & KMOD_CTRL, shift = sdlMod & KMOD_SHIFT;

  std::string name;
  bool keypadCursor = false;
  for (const NamedKey& k : kKeypad) {
    if (k.key != sdlKey) continue;
    if (((sdlMod & KMOD_NUM) != 0) != shift) return {kNone, alt || ctrl};  // a digit, by text input
    keypadCursor = true;
    if (k.name) name = k.name;
    break;
  }
  if (!keypadCursor) {
    for (const NamedKey& k : kNamedKeys)
      if (k.key == sdlKey) name = k.name;
    if (name.empty()) name = ordinaryName(sdlKey, sdlScancode);
  }
  const KeyEntry* entry = name.empty() ? nullptr : findKey(name);
  if (!entry) return {kNone, alt || ctrl || keypadCursor};

  // The BIOS gives Alt precedence over Ctrl over Shift; on the keypad Shift
  // only inverts Num Lock.
  const Modifier m = alt                        ? Modifier::Alt
                     : ctrl                     ? Modifier::Ctrl
                     : (shift && !keypadCursor) ? Modifier::Shift
                                                : Modifier::None;
  const int code = keyCode(*entry, m);
  if (alt || ctrl || keypadCursor || code >= kExtended || isControlByte(code)) return {code, true};
  return {kNone, false};  // a printable character: text input brings it, in the layout's form
}

std::string textBytes(const char* utf8, uint16_t sdlMod) {
  std::string out;
  if (!utf8 || (sdlMod & (KMOD_ALT | KMOD_GUI))) return out;
  const std::string_view text(utf8);
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c;
    if (!decodeUtf8(text, pos, c)) {
      ++pos;
      continue;
    }
    // Control bytes come from key-downs, never from text.
    const int byte = cp437FromUnicode(c);
    if (byte >= 32 && byte != 127) out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace windowkeys

}  // namespace kt
