// The key script of headless runs (KT_KEYS or standard input): keys to put
// into the key buffer, pointer events, pauses on the virtual clock and
// screen snapshots.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace kt {

struct KeyItem {
  enum class Kind { Bytes, Pause, Snap, Pointer };
  Kind kind = Kind::Bytes;
  std::string bytes;     // Bytes: what goes into the buffer, in order
  uint32_t ms = 0;       // Pause
  std::string path;      // Snap
  PointerEvent pointer;  // Pointer: ptr:down:X,Y, ptr2:up:X,Y, ...
};

struct KeyScript {
  std::vector<KeyItem> items;
};

struct KeyScriptError {
  std::string token;
  size_t position = 0;     // 1-based character offset of the token
  size_t tokenNumber = 0;  // 1-based
  std::string reason;
  std::string message() const;  // one line for standard error
};

// True and the script, or false and where and why it is malformed.
bool parseKeyScript(std::string_view text, KeyScript& script, KeyScriptError& error);

}  // namespace kt
