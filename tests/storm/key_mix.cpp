/*
 * Turns a weighted mix of keys and a seed into a stream of bytes for the storms. Each round draws
 * a kind, one of its keys and a burst length; a key equal to one of the four named strings has its
 * bytes drawn on the spot. One generator serves all draws, so an added or moved draw changes the
 * rest of the stream for every seed.
 */
#include "key_mix.h"

#include "support/drive/checking_backend.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace storm {

const std::string kAnyOrdinary = "any ordinary";
const std::string kAnyExtended = "any extended";
const std::string kAnyDrag = "any drag";
const std::string kAnyPointer = "any pointer";

namespace {

// The events of one drag, at most left of them.
size_t addDrag(std::mt19937_64& random, std::vector<uint8_t>& out, size_t left) {
  std::uniform_int_distribution<int> x(0, 639), y(0, 479), moves(0, 12);
  // Between 2 and 14 events, cut to left; with one left there is a press and no release.
  const size_t events = std::min<size_t>(left, static_cast<size_t>(moves(random)) + 2);
  for (size_t e = 0; e < events; ++e) {
    const int action = e == 0 ? 0 : e + 1 == events ? 2 : 1;
    const std::string b = drive::pointerBytes(action, false, x(random), y(random));
    out.insert(out.end(), b.begin(), b.end());
  }
  return events;
}

}  // namespace

// The zero is built by count, as the literal "\0" would give an empty string.
std::string ext(uint8_t scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

std::vector<uint8_t> keyStream(const std::vector<KeyWeight>& mix, uint64_t seed, size_t count) {
  std::mt19937_64 random(seed);
  std::vector<unsigned> weights;
  for (const KeyWeight& w : mix) weights.push_back(w.weight);
  std::discrete_distribution<size_t> pickKind(weights.begin(), weights.end());
  std::uniform_int_distribution<int> byte(0, 255), ordinary(1, 255);
  std::vector<uint8_t> out;
  out.reserve(count * 2);
  // i counts keys, not bytes; the inner loop moves it on.
  for (size_t i = 0; i < count;) {
    const KeyWeight& kind = mix[pickKind(random)];
    const std::string& key = kind.keys[std::uniform_int_distribution<size_t>(0, kind.keys.size() - 1)(random)];
    const unsigned times = std::uniform_int_distribution<unsigned>(1, kind.burst)(random);
    for (unsigned t = 0; t < times && i < count; ++t, ++i) {
      if (key == kAnyOrdinary) {
        out.push_back(static_cast<uint8_t>(ordinary(random)));
      } else if (key == kAnyExtended) {
        out.push_back(0);
        out.push_back(static_cast<uint8_t>(byte(random)));
      } else if (key == kAnyDrag) {
        // A drag of 5 events adds 4 here and the loop's ++i the fifth.
        i += addDrag(random, out, count - i) - 1;
      } else if (key == kAnyPointer) {
        const std::string b =
            drive::pointerBytes(byte(random) % 3, byte(random) % 2, byte(random) * 640 / 256, byte(random) * 480 / 256);
        out.insert(out.end(), b.begin(), b.end());
      } else {
        out.insert(out.end(), key.begin(), key.end());
      }
    }
  }
  return out;
}

uint64_t stormSeed(uint64_t fixed) {
  // An empty variable counts as unset; text that is no number gives seed 0.
  if (const char* v = std::getenv("KT_STORM_SEED"); v && *v) return std::strtoull(v, nullptr, 10);
  return fixed;
}

}  // namespace storm
