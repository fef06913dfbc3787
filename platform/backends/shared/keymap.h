// The one table of keys: for each key its name in key scripts and the bytes
// it puts into the DOS-style key buffer, plain and with Shift, Ctrl or Alt.
// The window and browser backends map real key presses onto it; the
// key-script parser maps names onto it; the unit tests walk it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kt {

// A key's code in one modifier state: kNone gives nothing, 0..255 is an
// ordinary character byte, kExtended + s is the pair 0, s.
constexpr int kNone = -1;
constexpr int kExtended = 256;

enum class Modifier { None, Shift, Ctrl, Alt };

struct KeyEntry {
  const char* name;  // as in key scripts: "Enter", "F1", "PgUp", "A", "1", ...
  int plain, shift, ctrl, alt;
};

extern const KeyEntry kKeyTable[];
extern const int kKeyTableSize;

const KeyEntry* findKey(std::string_view name);  // case-insensitive; nullptr if none
int keyCode(const KeyEntry& key, Modifier m);
// The buffer bytes of a code: "" for kNone, one byte, or 0 and the scan code.
std::string keyBytes(int code);

// A code that is a control byte (below 32, or 127): no typed text brings
// one, so the key-down itself must.
constexpr bool isControlByte(int code) { return code >= 0 && code < kExtended && (code < 32 || code == 127); }

}  // namespace kt
