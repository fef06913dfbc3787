// MIDI files written byte by byte, as the tests' own word on the format:
// chunks, variable-length times and events as the standard lays them out.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace midibytes {

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// A time as a variable-length quantity.
inline Bytes quantity(uint32_t v) {
  Bytes out;
  out.push_back(v & 0x7F);
  while (v >>= 7) out.insert(out.begin(), static_cast<uint8_t>(0x80 | (v & 0x7F)));
  return out;
}

// A track's events, each a time since the last one and its bytes.
struct Track {
  Bytes bytes;
  Track& at(uint32_t delta, std::initializer_list<uint8_t> event) {
    const Bytes q = quantity(delta);
    bytes.insert(bytes.end(), q.begin(), q.end());
    bytes.insert(bytes.end(), event);
    return *this;
  }
  Track& on(uint32_t delta, int key, int channel = 0) {
    return at(delta, {static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), 100});
  }
  Track& off(uint32_t delta, int key, int channel = 0) {
    return at(delta, {static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 64});
  }
  // A 14-bit bend, 8192 none.
  Track& bend(uint32_t delta, int value, int channel = 0) {
    return at(delta, {static_cast<uint8_t>(0xE0 | channel), static_cast<uint8_t>(value & 0x7F),
                      static_cast<uint8_t>(value >> 7)});
  }
  Track& control(uint32_t delta, int number, int value, int channel = 0) {
    return at(delta, {static_cast<uint8_t>(0xB0 | channel), static_cast<uint8_t>(number), static_cast<uint8_t>(value)});
  }
  // The bend range in semitones, by RPN 0.
  Track& bendRange(uint32_t delta, int semitones, int channel = 0) {
    return control(delta, 101, 0, channel).control(0, 100, 0, channel).control(0, 6, semitones, channel);
  }
  Track& tempo(uint32_t delta, uint32_t us) {
    return at(delta,
              {0xFF, 0x51, 3, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8), static_cast<uint8_t>(us)});
  }
  Track& end(uint32_t delta) { return at(delta, {0xFF, 0x2F, 0}); }
};

inline Bytes file(int format, uint16_t division, const std::vector<Track>& tracks) {
  Bytes b = {'M', 'T', 'h', 'd'};
  put32(b, 6);
  b.insert(b.end(), {0, static_cast<uint8_t>(format), 0, static_cast<uint8_t>(tracks.size()),
                     static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division & 0xFF)});
  for (const Track& t : tracks) {
    b.insert(b.end(), {'M', 'T', 'r', 'k'});
    put32(b, static_cast<uint32_t>(t.bytes.size()));
    b.insert(b.end(), t.bytes.begin(), t.bytes.end());
  }
  return b;
}

}  // namespace midibytes
