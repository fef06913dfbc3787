/*
 * Turns a key's name and a modifier into the bytes for the key buffer. The name selects a row of a
 * constant table, the modifier selects one int code from that row, and the code is written out as
 * no, one or two bytes. The kind of key is carried by the code's range alone, so the last step
 * needs neither the row nor the modifier. Nothing here changes at run time.
 */
#include "platform/backends/shared/keymap.h"

#include <cctype>

#include "platform/platform.h"

namespace kt {

namespace {
// Lifts a scan code out of the character range so the two cannot be confused: X(30), Alt+A, is
// 286, while a plain 30 would be a control byte.
constexpr int X(int scan) { return kExtended + scan; }
}  // namespace

// PC BIOS codes. Shift on the grey keys gives the plain code; the letters'
// Alt codes are the scan codes of their key positions.
const KeyEntry kKeyTable[] = {
    {"Enter", key::kEnter, key::kEnter, 10, X(28)},
    {"Esc", key::kEscape, key::kEscape, key::kEscape, X(1)},
    {"Tab", 9, X(15), X(148), X(165)},
    {"Backspace", 8, 8, 127, X(14)},
    {"Space", 32, 32, 32, 32},
    {"F1", X(key::kF1), X(84), X(94), X(104)},
    {"F2", X(key::kF2), X(85), X(95), X(105)},
    {"F3", X(key::kF3), X(86), X(96), X(106)},
    {"F4", X(key::kF4), X(87), X(97), X(107)},
    {"F5", X(key::kF5), X(88), X(98), X(108)},
    {"F6", X(key::kF6), X(89), X(99), X(109)},
    {"F7", X(key::kF7), X(90), X(100), X(110)},
    {"F8", X(key::kF8), X(91), X(101), X(111)},
    {"F9", X(key::kF9), X(92), X(102), X(112)},
    {"F10", X(key::kF10), X(93), X(103), X(113)},
    {"F11", X(key::kF11), X(135), X(137), X(139)},
    {"F12", X(key::kF12), X(136), X(138), X(140)},
    {"Home", X(key::kHome), X(key::kHome), X(119), X(151)},
    {"Up", X(key::kUp), X(key::kUp), X(141), X(152)},
    {"PgUp", X(key::kPageUp), X(key::kPageUp), X(132), X(153)},
    {"Left", X(key::kLeft), X(key::kLeft), X(115), X(155)},
    {"Right", X(key::kRight), X(key::kRight), X(116), X(157)},
    {"End", X(key::kEnd), X(key::kEnd), X(117), X(159)},
    {"Down", X(key::kDown), X(key::kDown), X(145), X(154)},
    {"PgDn", X(key::kPageDown), X(key::kPageDown), X(118), X(161)},
    {"Ins", X(key::kInsert), X(key::kInsert), X(146), X(162)},
    {"Del", X(key::kDelete), X(key::kDelete), X(147), X(163)},
    {"A", 'a', 'A', 1, X(30)},
    {"B", 'b', 'B', 2, X(48)},
    {"C", 'c', 'C', 3, X(46)},
    {"D", 'd', 'D', 4, X(32)},
    {"E", 'e', 'E', 5, X(18)},
    {"F", 'f', 'F', 6, X(33)},
    {"G", 'g', 'G', 7, X(34)},
    {"H", 'h', 'H', 8, X(35)},
    {"I", 'i', 'I', 9, X(23)},
    {"J", 'j', 'J', 10, X(36)},
    {"K", 'k', 'K', 11, X(37)},
    {"L", 'l', 'L', 12, X(38)},
    {"M", 'm', 'M', 13, X(50)},
    {"N", 'n', 'N', 14, X(49)},
    {"O", 'o', 'O', 15, X(24)},
    {"P", 'p', 'P', 16, X(25)},
    {"Q", 'q', 'Q', 17, X(16)},
    {"R", 'r', 'R', 18, X(19)},
    {"S", 's', 'S', 19, X(31)},
    {"T", 't', 'T', 20, X(20)},
    {"U", 'u', 'U', 21, X(22)},
    {"V", 'v', 'V', 22, X(47)},
    {"W", 'w', 'W', 23, X(17)},
    {"X", 'x', 'X', 24, X(45)},
    {"Y", 'y', 'Y', 25, X(21)},
    {"Z", 'z', 'Z', 26, X(44)},
    {"1", '1', kNone, kNone, X(120)},
    {"2", '2', kNone, kNone, X(121)},
    {"3", '3', kNone, kNone, X(122)},
    {"4", '4', kNone, kNone, X(123)},
    {"5", '5', kNone, kNone, X(124)},
    {"6", '6', kNone, kNone, X(125)},
    {"7", '7', kNone, kNone, X(126)},
    {"8", '8', kNone, kNone, X(127)},
    {"9", '9', kNone, kNone, X(128)},
    {"0", '0', kNone, kNone, X(129)},
};
// Counted here because the header declares the array without a bound, so other files cannot use
// sizeof on it.
const int kKeyTableSize = static_cast<int>(sizeof kKeyTable / sizeof kKeyTable[0]);

// The result points into the table itself, so it stays valid and must not be freed. An empty name
// matches no row.
const KeyEntry* findKey(std::string_view name) {
  for (const KeyEntry& k : kKeyTable) {
    std::string_view n = k.name;
    // Equal lengths keep name[i] in range below and stop "F1" from matching "F10".
    if (n.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < n.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(n[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return &k;
  }
  return nullptr;
}

// Takes a single modifier, so a caller with several held must rank them first. kNone can also come
// from the table, as for Ctrl with "1".
int keyCode(const KeyEntry& key, Modifier m) {
  switch (m) {
    case Modifier::None: return key.plain;
    case Modifier::Shift: return key.shift;
    case Modifier::Ctrl: return key.ctrl;
    case Modifier::Alt: return key.alt;
  }
  return kNone;
}

std::string keyBytes(int code) {
  if (code == kNone || code < 0) return "";
  // The zero byte counts towards the length, so callers must go by size() and not treat the result
  // as a C string. Shift+F1 is 340, which gives the two bytes 0 and 84.
  if (code >= kExtended) return std::string{'\0', static_cast<char>(code - kExtended)};
  return std::string(1, static_cast<char>(code));
}

}  // namespace kt
