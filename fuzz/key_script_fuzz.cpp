// The key-script parser on arbitrary text: it either gives a script or says
// where and why it can't, and a script's bytes and pointer events come back
// unchanged when written again as #N and ptr: tokens; every pointer event
// lies on the screen.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/backends/headless/keyscript.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "key script: %s\n", what.c_str());
  std::abort();
}

// Repeats may ask for a million copies of a long token: true when the text
// could expand past what is worth holding for one input.
bool expandsTooFar(std::string_view text) {
  uint64_t largest = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '*') continue;
    uint64_t n = 0;
    for (size_t j = i + 1; j < text.size() && j < i + 13 && text[j] >= '0' && text[j] <= '9'; ++j)
      n = n * 10 + static_cast<uint64_t>(text[j] - '0');
    if (n > largest) largest = n;
  }
  return text.size() * std::min<uint64_t>(largest, 1000000) > (16u << 20);
}

// The script's bytes, each pointer event in them as a text of its own.
std::string bytesOf(const kt::KeyScript& script) {
  std::string all;
  for (const kt::KeyItem& item : script.items) {
    if (item.kind == kt::KeyItem::Kind::Bytes) all += item.bytes;
    if (item.kind == kt::KeyItem::Kind::Pointer)
      all += "[" + std::to_string(static_cast<int>(item.pointer.action)) +
             std::to_string(static_cast<int>(item.pointer.button)) + " " + std::to_string(item.pointer.x) + "," +
             std::to_string(item.pointer.y) + "]";
  }
  return all;
}

std::string pointerToken(const kt::PointerEvent& e) {
  static const char* const kActions[] = {"down", "move", "up"};
  return std::string(e.button == kt::PointerButton::kSecondary ? "ptr2:" : "ptr:") +
         kActions[static_cast<int>(e.action)] + ":" + std::to_string(e.x) + "," + std::to_string(e.y) + " ";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (expandsTooFar(text)) return -1;
  kt::KeyScript script;
  kt::KeyScriptError error;
  if (!parseKeyScript(text, script, error)) {
    if (error.position < 1 || error.position > size) fail("error at character " + std::to_string(error.position));
    if (error.tokenNumber < 1) fail("error in token 0");
    if (error.reason.empty()) fail("error without a reason");
    if (text.substr(error.position - 1, error.token.size()) != error.token)
      fail("the error's token is not where it says");
    return 0;
  }
  std::string again;
  for (const kt::KeyItem& item : script.items) {
    switch (item.kind) {
      case kt::KeyItem::Kind::Bytes:
        for (unsigned char b : item.bytes) again += "#" + std::to_string(b) + " ";
        break;
      case kt::KeyItem::Kind::Pause:
        if (item.ms > 24u * 3600 * 1000) fail("pause of " + std::to_string(item.ms) + " ms");
        break;
      case kt::KeyItem::Kind::Snap:
        if (item.path.empty()) fail("snap without a path");
        break;
      case kt::KeyItem::Kind::Pointer:
        if (item.pointer.x < 0 || item.pointer.x > 639 || item.pointer.y < 0 || item.pointer.y > 479)
          fail("a pointer event off the screen");
        again += pointerToken(item.pointer);
        break;
    }
  }
  kt::KeyScript rewritten;
  if (!parseKeyScript(again, rewritten, error)) fail("the #N form does not parse: " + error.message());
  if (bytesOf(rewritten) != bytesOf(script)) fail("the #N form gives other bytes or pointer events");
  return 0;
}
