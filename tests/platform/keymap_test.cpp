// The key table against the PC BIOS codes the programs rely on.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/backends/shared/keymap.h"
#include "platform/platform.h"

namespace {

using kt::Modifier;

// Checks the key table by looking a key up by name, asking for its code under a modifier and
// turning that code into bytes. In cases(), name goes to findKey, mod to keyCode, and bytes is
// what keyBytes must return. Later tests hold the named constants, the letter and digit columns
// and the names against the same table. bytes is a std::string because an extended key's answer
// starts with a zero byte, which would end a C string.
struct KeyCase {
  std::string name;
  Modifier mod;
  std::string bytes;
};

// The braces make a string of two characters, the zero included. A scan code above 127 keeps its
// bits in the cast: ext(133) ends in the byte 0x85, whether char is signed or not.
std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }
std::string chr(int c) { return std::string(1, static_cast<char>(c)); }

std::vector<KeyCase> cases() {
  // clang-format off
  std::vector<KeyCase> v = {
      {"Enter", Modifier::None, chr(13)},     {"Esc", Modifier::None, chr(27)},
      {"Backspace", Modifier::None, chr(8)},  {"Tab", Modifier::None, chr(9)},
      {"Tab", Modifier::Shift, ext(15)},      {"Space", Modifier::None, chr(32)},
      {"F11", Modifier::None, ext(133)},      {"F12", Modifier::None, ext(134)},
      {"Home", Modifier::None, ext(71)},      {"Up", Modifier::None, ext(72)},
      {"PgUp", Modifier::None, ext(73)},      {"Left", Modifier::None, ext(75)},
      {"Right", Modifier::None, ext(77)},     {"End", Modifier::None, ext(79)},
      {"Down", Modifier::None, ext(80)},      {"PgDn", Modifier::None, ext(81)},
      {"Ins", Modifier::None, ext(82)},       {"Del", Modifier::None, ext(83)},
      {"Left", Modifier::Ctrl, ext(115)},     {"Right", Modifier::Ctrl, ext(116)},
      {"End", Modifier::Ctrl, ext(117)},      {"PgDn", Modifier::Ctrl, ext(118)},
      {"Home", Modifier::Ctrl, ext(119)},     {"PgUp", Modifier::Ctrl, ext(132)},
      {"Q", Modifier::Alt, ext(16)},          {"M", Modifier::Alt, ext(50)},
      {"X", Modifier::Alt, ext(45)},          {"A", Modifier::Alt, ext(30)},
      {"1", Modifier::Alt, ext(120)},         {"0", Modifier::Alt, ext(129)},
      {"A", Modifier::Ctrl, chr(1)},          {"Z", Modifier::Ctrl, chr(26)},
      {"q", Modifier::None, "q"},             {"q", Modifier::Shift, "Q"},
  };
  // clang-format on
  for (int i = 1; i <= 10; ++i) {
    const std::string f = "F" + std::to_string(i);
    // Four runs of ten codes: i = 1 gives 59, 84, 94 and 104, and i = 10 gives 68, 93, 103 and
    // 113. F11 and F12 don't follow on from 68, so they stand in the list above.
    v.push_back({f, Modifier::None, ext(58 + i)});
    v.push_back({f, Modifier::Shift, ext(83 + i)});
    v.push_back({f, Modifier::Ctrl, ext(93 + i)});
    v.push_back({f, Modifier::Alt, ext(103 + i)});
  }
  return v;
}

TEST(KeyTable, GivesThePcBiosCodes) {
  for (const KeyCase& c : cases()) {
    const kt::KeyEntry* k = kt::findKey(c.name);
    ASSERT_NE(k, nullptr) << c.name;
    // Tab, for one, is listed with and without Shift, so a failure needs the modifier beside the
    // name.
    EXPECT_EQ(kt::keyBytes(kt::keyCode(*k, c.mod)), c.bytes) << c.name << " modifier " << static_cast<int>(c.mod);
  }
}

// The names the programs use: each is the BIOS code, and the key of that
// name in the key table gives it (a character, or 0 and the scan code).
TEST(KeyTable, NamedCodesAreTheTablesCodes) {
  struct Named {
    const char* name;
    kt::KeyCode code;
    int bios;
    bool extended;
  };
  // clang-format off
  const Named named[] = {
      {"Enter", kt::key::kEnter, 13, false},   {"Esc", kt::key::kEscape, 27, false},
      {"F1", kt::key::kF1, 59, true},          {"F2", kt::key::kF2, 60, true},
      {"F3", kt::key::kF3, 61, true},          {"F4", kt::key::kF4, 62, true},
      {"F5", kt::key::kF5, 63, true},          {"F6", kt::key::kF6, 64, true},
      {"F7", kt::key::kF7, 65, true},          {"F8", kt::key::kF8, 66, true},
      {"F9", kt::key::kF9, 67, true},          {"F10", kt::key::kF10, 68, true},
      {"F11", kt::key::kF11, 133, true},       {"F12", kt::key::kF12, 134, true},
      {"Home", kt::key::kHome, 71, true},      {"Up", kt::key::kUp, 72, true},
      {"PgUp", kt::key::kPageUp, 73, true},    {"Left", kt::key::kLeft, 75, true},
      {"Right", kt::key::kRight, 77, true},    {"End", kt::key::kEnd, 79, true},
      {"Down", kt::key::kDown, 80, true},      {"PgDn", kt::key::kPageDown, 81, true},
      {"Ins", kt::key::kInsert, 82, true},     {"Del", kt::key::kDelete, 83, true},
  };
  // clang-format on
  for (const Named& n : named) {
    // The constants hold the bare number, without the kExtended that the table's Alt codes carry.
    // So extended must say how to read it: 72 after a zero byte is Up, 72 alone is the letter H.
    EXPECT_EQ(n.code, n.bios) << n.name;
    const kt::KeyEntry* k = kt::findKey(n.name);
    ASSERT_NE(k, nullptr) << n.name;
    EXPECT_EQ(kt::keyBytes(kt::keyCode(*k, Modifier::None)), n.extended ? ext(n.code) : chr(n.code)) << n.name;
  }
}

TEST(KeyTable, LettersAndDigitsFollowTheirRules) {
  const std::string qwerty = "QWERTYUIOP";  // scan codes 16..25
  // Alt codes run along the keyboard row, not the alphabet: Q is 16 and P is 25, on top of
  // kExtended.
  for (size_t i = 0; i < qwerty.size(); ++i)
    EXPECT_EQ(kt::findKey(std::string(1, qwerty[i]))->alt, kt::kExtended + 16 + static_cast<int>(i));
  for (char c = 'A'; c <= 'Z'; ++c) {
    const kt::KeyEntry* k = kt::findKey(std::string(1, c));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->plain, c - 'A' + 'a');
    EXPECT_EQ(k->shift, c);
    EXPECT_EQ(k->ctrl, c - 'A' + 1);
    // The letters' scan codes aren't in alphabetical order, so only the range is checked here,
    // from Q's 16 to M's 50.
    EXPECT_GE(k->alt, kt::kExtended + 16);
    EXPECT_LE(k->alt, kt::kExtended + 50);
  }
  // The digit row ends in 0, so d = 10 looks up "0" and expects 129, while "1" expects 120.
  for (int d = 1; d <= 10; ++d) EXPECT_EQ(kt::findKey(std::to_string(d % 10))->alt, kt::kExtended + 119 + d);
}

TEST(KeyTable, NamesAreUniqueAndFoundInAnyCase) {
  std::set<std::string> seen;
  for (int i = 0; i < kt::kKeyTableSize; ++i) {
    std::string lower = kt::kKeyTable[i].name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(lower).second) << lower;
    // Comparing addresses shows that the lookup reaches this very entry, not an earlier one that
    // also matches.
    EXPECT_EQ(kt::findKey(lower), &kt::kKeyTable[i]);
  }
  EXPECT_EQ(kt::findKey("pgdown"), nullptr);
  EXPECT_EQ(kt::keyBytes(kt::kNone), "");
}

}  // namespace
