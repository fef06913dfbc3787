// 100 000 random keys into tunedit, in-process and headless, with its
// invariants checked before every key; the editor starts again after each
// Escape, in turn with no melody, with the melody the storm saves, with a
// melody of values no editor writes, and with the saved melody again while
// saving and printing fail.
#include <gtest/gtest.h>
#include "in_directory.h"
#include "key_mix.h"
#include "platform/platform.h"
#include "support/drive/tunedit_drive.h"
#include "support/run_program.h"

namespace {

using storm::ext;

const std::vector<storm::KeyWeight> kTuneditMix = {
    {{ext(kt::key::kLeft), ext(kt::key::kRight), "K", "M"}, 250},  // previous and next note
    {{ext(kt::key::kHome), ext(kt::key::kEnd), "G", "O"}, 20},     // first and last note
    {{ext(kt::key::kUp), ext(kt::key::kDown), "H", "P"}, 200},     // +20 and -20
    {{ext(kt::key::kUp), ext(kt::key::kDown), ext(kt::key::kF1), ext(kt::key::kF2)},
     5,
     500},                                                    // long climbs and descents, to the limits
    {{ext(kt::key::kRight), ext(kt::key::kLeft)}, 3, 600},    // long walks, to the last note
    {{ext(kt::key::kF1), ext(kt::key::kF2), ";", "<"}, 200},  // +1 and -1
    {{ext(kt::key::kF7), "a", "A"}, 50},                      // copy the note before
    {{ext(kt::key::kF10), "d", "D", "f", "F"}, 50},           // duration and frequency mode
    {{ext(kt::key::kDelete), "s", "S"}, 20},                  // play the note
    {{ext(kt::key::kF9), "c", "C"}, 10},                      // play the melody
    {{ext(kt::key::kPageDown), "q", "Q"}, 5},                 // save
    {{ext(kt::key::kPageUp), "i", "I"}, 3},                   // print
    {{"o"}, 3},                                               // change of file
    {{"\x1b"}, 2},                                            // leave
    {{storm::kAnyOrdinary}, 20},
    {{storm::kAnyExtended}, 10},
};

// Records of values and rows outside every limit.
std::string wildMelody() {
  const int16_t fields[][4] = {{-32768, 32767, 32767, -32768}, {9000, -5, 5, 600},
                               {8571, 8561, 10, 441},          {9, -1, 0, 479},
                               {32767, 1, -1, 1000},           {-1, 8560, 11, 440}};
  std::string bytes;
  for (const auto& f : fields)
    for (int16_t v : f) {
      bytes.push_back(static_cast<char>(v & 0xff));
      bytes.push_back(static_cast<char>((v >> 8) & 0xff));
    }
  return bytes;
}

// The new commands and the pointer: inserts, deletes, undo and redo among
// drags over the plot, the bar and the captions.
std::vector<storm::KeyWeight> withThePointer(std::vector<storm::KeyWeight> mix) {
  mix.push_back({{ext(kt::key::kInsert), "R", "r", "\b"}, 40});
  mix.push_back({{"\x1a", "\x19"}, 60, 20});  // Ctrl+Z, Ctrl+Y, in runs
  mix.push_back({{storm::kAnyDrag}, 120});
  mix.push_back({{storm::kAnyPointer}, 10});
  return mix;
}

void runStorm(const std::vector<storm::KeyWeight>& mix, bool pointers) {
  const uint64_t seed = storm::stormSeed(1);
  SCOPED_TRACE("replay with KT_STORM_SEED=" + std::to_string(seed));
  const storm::InFreshDirectory dir;
  kttest::writeFile(dir / "KTWILD.SND", wildMelody());
  const std::vector<uint8_t> keys = storm::keyStream(mix, seed, 100000);
  struct Start {
    std::vector<std::string> args;
    std::string faults;
  };
  const Start starts[] = {{{}, ""}, {{"STORM"}, ""}, {{"WILD"}, ""}, {{"STORM"}, "record:3,print:7"}};

  drive::setOnBroken(drive::OnBroken::Throw);
  drive::Feed feed;
  feed.data = keys.data();
  feed.size = keys.size();
  feed.patience = 5;  // a played melody goes on for a few notes before a key shows
  feed.pointers = pointers;
  std::vector<int> statuses;
  try {
    while (feed.next < feed.size) {
      const Start& start = starts[statuses.size() % 4];
      statuses.push_back(drive::driveTunedit(feed, start.args, seed + statuses.size(), start.faults));
    }
  } catch (const drive::Broken& b) {
    FAIL() << "run " << statuses.size() + 1 << ", " << b.what;
  }
  // With the pointer an ordinary 255 begins a pointer event, which takes the keys after it.
  if (pointers) EXPECT_EQ(feed.next, feed.size);
  else EXPECT_EQ(feed.keys, 100000u);
  ASSERT_GE(statuses.size(), 4u) << "Escape never came often enough to start each way";
  for (size_t i = 0; i + 1 < statuses.size(); ++i) EXPECT_EQ(statuses[i], 0) << "run " << i + 1;
  EXPECT_TRUE(statuses.back() == 0 || statuses.back() == 3) << statuses.back();
  EXPECT_TRUE(kttest::readFile(dir / "KTSTORM.SND").size() % 8 == 0);
}

TEST(TuneditStorm, HundredThousandKeysKeepEveryInvariant) { runStorm(kTuneditMix, false); }

TEST(TuneditStorm, HundredThousandKeysAndPointerEventsKeepEveryInvariant) {
  runStorm(withThePointer(kTuneditMix), true);
}

}  // namespace
