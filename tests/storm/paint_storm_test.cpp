// 100 000 random keys into paint, in-process and headless, with its
// invariants checked before every key; the program starts again whenever it
// is left through the exit tool.
#include <gtest/gtest.h>
#include "in_directory.h"
#include "key_mix.h"
#include "platform/platform.h"
#include "support/drive/paint_drive.h"
#include "support/run_program.h"

namespace {

using storm::ext;

const std::vector<storm::KeyWeight> kPaintMix = {
    // The cursor keys, which also step the selectors.
    {{ext(kt::key::kHome), ext(kt::key::kUp), ext(kt::key::kPageUp), ext(kt::key::kLeft), ext(kt::key::kRight),
      ext(kt::key::kEnd), ext(kt::key::kDown), ext(kt::key::kPageDown)},
     400},
    // Long runs of one of them, which take the cursor to the edges.
    {{ext(kt::key::kHome), ext(kt::key::kUp), ext(kt::key::kPageUp), ext(kt::key::kLeft), ext(kt::key::kRight),
      ext(kt::key::kEnd), ext(kt::key::kDown), ext(kt::key::kPageDown)},
     10,
     600},
    {{"\r"}, 100},                                         // Enter takes a point
    {{ext(kt::key::kInsert), ext(kt::key::kDelete)}, 40},  // Insert and Delete: the pen
    {{ext(kt::key::kF1), ext(kt::key::kF2), ext(kt::key::kF3), ext(kt::key::kF4), ext(kt::key::kF5)}, 120},  // F1..F5
    {{";", "<", "=", ">", "?"}, 20},  // the same codes as characters
    {{"H", "K", "P", "M", "G", "I", "O", "Q", "R", "S"}, 20},
    {{"\x1b"}, 50},            // Escape closes a selector or a tool
    {{"\x1a", "\x19"}, 30},    // Ctrl+Z and Ctrl+Y: undo and redo
    {{ext(kt::key::kF6)}, 3},  // save
    {{storm::kAnyOrdinary}, 30},
    {{storm::kAnyExtended}, 20},
};

// With the pointer too: drags and stray events over the whole screen, among the keys.
std::vector<storm::KeyWeight> withThePointer(std::vector<storm::KeyWeight> mix) {
  mix.push_back({{storm::kAnyDrag}, 120});
  mix.push_back({{storm::kAnyPointer}, 20});
  return mix;
}

void runStorm(const std::vector<storm::KeyWeight>& mix, bool pointers) {
  const uint64_t seed = storm::stormSeed(1);
  SCOPED_TRACE("replay with KT_STORM_SEED=" + std::to_string(seed));
  const storm::InFreshDirectory dir;
  const std::vector<uint8_t> keys = storm::keyStream(mix, seed, 100000);

  drive::setOnBroken(drive::OnBroken::Throw);
  drive::Feed feed;
  feed.data = keys.data();
  feed.size = keys.size();
  feed.pointers = pointers;
  std::vector<int> statuses;
  try {
    while (feed.next < feed.size) statuses.push_back(drive::drivePaint(feed, seed + statuses.size()));
  } catch (const drive::Broken& b) {
    FAIL() << "run " << statuses.size() + 1 << ", " << b.what;
  }
  // With the pointer an ordinary 255 begins a pointer event, which takes the keys after it.
  if (pointers) EXPECT_EQ(feed.next, feed.size);
  else EXPECT_EQ(feed.keys, 100000u);
  // Every run but the last ends through the exit tool; the last one may be
  // stopped by the end of the keys.
  ASSERT_GE(statuses.size(), 2u) << "the exit tool was never closed";
  for (size_t i = 0; i + 1 < statuses.size(); ++i) EXPECT_EQ(statuses[i], 0) << "run " << i + 1;
  EXPECT_TRUE(statuses.back() == 0 || statuses.back() == 3) << statuses.back();
}

TEST(PaintStorm, HundredThousandKeysKeepEveryInvariant) { runStorm(kPaintMix, false); }

TEST(PaintStorm, HundredThousandKeysAndPointerEventsKeepEveryInvariant) { runStorm(withThePointer(kPaintMix), true); }

}  // namespace
