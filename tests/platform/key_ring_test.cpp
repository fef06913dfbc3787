// The backends' key buffer: key bytes and pointer events in the order they
// came, each kind held to its own limit.
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/shared/key_ring.h"

namespace {

kt::PointerEvent event(kt::PointerAction a, int x) {
  return {a, kt::PointerButton::kPrimary, static_cast<int16_t>(x), 7};
}

// The ring emptied: bytes as they are, pointer events as [ACTION X].
std::string drained(kt::KeyRing& r) {
  std::string out;
  while (r.size() > 0) {
    const kt::InputItem i = r.pop();
    if (i.isPointer)
      out += "[" + std::to_string(static_cast<int>(i.pointer.action)) + " " + std::to_string(i.pointer.x) + "]";
    else out += static_cast<char>(i.byte);
  }
  return out;
}

TEST(KeyRing, KeysAndPointerEventsComeInTheirOrder) {
  kt::KeyRing r;
  r.push("a");
  r.pushPointer(event(kt::PointerAction::kDown, 1));
  r.push(std::string{'\0', 'M'});
  r.pushPointer(event(kt::PointerAction::kUp, 2));
  EXPECT_EQ(r.size(), 5);
  const std::string extended{'\0', 'M'};
  EXPECT_EQ(drained(r), "a[0 1]" + extended + "[2 2]");
}

TEST(KeyRing, EachKindKeepsItsOwnLimit) {
  kt::KeyRing r;
  for (int i = 0; i < kt::KeyRing::kSize - 1; ++i) r.push("k");
  r.push(std::string{'\0', 'H'});  // a key that does not fit whole is swallowed whole
  r.push("z");
  for (int i = 0; i < kt::KeyRing::kPointerSize; ++i) r.pushPointer(event(kt::PointerAction::kMove, i));
  // Full of pointer events: a move takes the last move's place, a press is lost.
  r.pushPointer(event(kt::PointerAction::kMove, 999));
  r.pushPointer(event(kt::PointerAction::kDown, 5));
  EXPECT_EQ(r.size(), kt::KeyRing::kSize + kt::KeyRing::kPointerSize);
  std::string want = std::string(kt::KeyRing::kSize - 1, 'k') + "z";
  for (int i = 0; i + 1 < kt::KeyRing::kPointerSize; ++i) want += "[1 " + std::to_string(i) + "]";
  want += "[1 999]";
  EXPECT_EQ(drained(r), want);
  r.push("q");  // room again
  EXPECT_EQ(drained(r), "q");
}

}  // namespace
