#include <array>
#include <string>

#include "platform/platform.h"
#include "platform/seam/backend.h"

namespace kt {

namespace {

// The programs name a few parts; a plain table keeps the download small.
struct Said {
  std::string part;
  std::string words;
};
std::array<Said, 4> g_said;  // filled from the first: past an empty one none is taken

Said* slotFor(std::string_view part) {
  for (Said& s : g_said)
    if (s.part == part || s.part.empty()) return &s;
  return nullptr;  // more parts than the table holds: not passed on
}

}  // namespace

void describeScreen(std::string_view part, std::string_view words) {
  Said* slot = slotFor(part);
  if (!slot || (slot->part == part && slot->words == words)) return;
  slot->part = part;
  slot->words = words;
  backend().screenWords(slot->part, slot->words);
}

void cursorIsAt(int x, int y) { backend().cursorAt(x, y); }

}  // namespace kt
