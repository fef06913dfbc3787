// Random key streams for the storms: each key drawn from a weighted mix, so
// that every command comes up and Escape rarely enough for work to happen.
#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace storm {

// One kind of key and how often it comes, relative to the others.
struct KeyWeight {
  std::vector<std::string> keys;  // each the bytes of one key; one is chosen
  unsigned weight;
  unsigned burst = 1;  // the chosen key comes 1..burst times in a row
};

// A key whose bytes are drawn at random: an ordinary byte 1..255, or 0 and
// any byte.
extern const std::string kAnyOrdinary;
extern const std::string kAnyExtended;
// Pointer events (for a feed that takes them): a drag of the primary button,
// a press at a random point, up to 12 moves and the release, each event one
// key; and one event of any action and button anywhere.
extern const std::string kAnyDrag;
extern const std::string kAnyPointer;

std::string ext(uint8_t scanCode);  // 0 and the scan code

// count keys from the mix, the same for the same seed.
std::vector<uint8_t> keyStream(const std::vector<KeyWeight>& mix, uint64_t seed, size_t count);

// The storm's seed: KT_STORM_SEED when set (to replay), otherwise fixed.
uint64_t stormSeed(uint64_t fixed);

}  // namespace storm
