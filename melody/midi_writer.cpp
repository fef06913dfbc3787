/*
 * Writes a note list as a MIDI file of one track, each ms of sound counted as one tick. Rests and
 * note lengths only add to pending, which the next event spends as its delta. The track is built
 * first, because its byte length stands before it in the file.
 */
#include <algorithm>
#include <cmath>

#include "melody/midi_file.h"

namespace melody {

namespace {

struct Track {
  std::vector<uint8_t> bytes;
  int64_t pending = 0;  // ticks since the last event

  void delta() {
    // A variable-length quantity, most significant group first.
    uint8_t groups[10];
    int n = 0;
    uint64_t v = static_cast<uint64_t>(pending);
    // The groups come out lowest first and are written in reverse: 200 splits into 0x48 and 0x01
    // and is written 0x81 0x48. A value of 0 still takes one byte.
    do {
      groups[n++] = static_cast<uint8_t>(v & 0x7F);
      v >>= 7;
    } while (v != 0);
    while (n > 1) bytes.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
    bytes.push_back(groups[0]);
    pending = 0;
  }
  void event(std::initializer_list<uint8_t> data) {
    delta();
    bytes.insert(bytes.end(), data);
  }
  void meta(uint8_t type, const std::string& data) {
    event({0xFF, type});
    // event has just spent the pending time and set it to 0, so the field is free to carry the
    // length.
    pending = static_cast<int64_t>(data.size());  // the length is a quantity too
    delta();
    bytes.insert(bytes.end(), data.begin(), data.end());
  }
};

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

}  // namespace

// The nearest key takes the whole semitones and the bend the rest: 450 Hz is pitch 69.39, so key
// 69 bent up by 0.39. hz must be above 0 for the logarithm. A pitch outside the keys is still met
// if the bend reaches it: 8 Hz, at -0.38, is key 0 bent down.
MidiPitch midiPitchOf(int hz) {
  const double pitch = 69.0 + 12.0 * std::log2(hz / 440.0);
  const int key = std::clamp(static_cast<int>(std::lround(pitch)), 0, 127);
  const int bend = std::clamp(8192 + static_cast<int>(std::lround((pitch - key) * 8192.0 / kMidiBendRange)), 0, 16383);
  const double reached = key + (bend - 8192) * static_cast<double>(kMidiBendRange) / 8192.0;
  return {key, bend, std::abs(reached - pitch) > 0.01};
}

int64_t midiClampedTones(const NoteList& sounds) {
  int64_t n = 0;
  for (const Sound& s : sounds)
    if (s.hz > 0 && midiPitchOf(s.hz).clamped) ++n;
  return n;
}

std::vector<uint8_t> writeMidi(const NoteList& sounds, const std::string& trackName) {
  Track t;
  t.meta(0x03, trackName);
  const int tempo = kMidiMicrosecondsPerQuarter;
  t.meta(0x51, std::string{static_cast<char>(tempo >> 16), static_cast<char>((tempo >> 8) & 0xFF),
                           static_cast<char>(tempo & 0xFF)});
  t.event({0xC0, kMidiSquareLead});
  // RPN 0 (the bend range) in semitones and cents, then no RPN selected.
  t.event({0xB0, 101, 0});
  t.event({0xB0, 100, 0});
  t.event({0xB0, 6, kMidiBendRange});
  t.event({0xB0, 38, 0});
  t.event({0xB0, 101, 127});
  t.event({0xB0, 100, 127});
  // Real bends are 0..16383, so the first tone always writes its own.
  int bend = -1;  // none written yet
  for (const Sound& s : sounds) {
    if (s.hz <= 0) {
      t.pending += s.ms;
      continue;
    }
    const MidiPitch p = midiPitchOf(s.hz);
    if (p.bend != bend) {
      t.event({0xE0, static_cast<uint8_t>(p.bend & 0x7F), static_cast<uint8_t>(p.bend >> 7)});
      bend = p.bend;
    }
    t.event({0x90, static_cast<uint8_t>(p.key), kMidiVelocity});
    t.pending += s.ms;
    t.event({0x80, static_cast<uint8_t>(p.key), 64});
  }
  // Its delta carries a rest that ends the list, which would otherwise be lost.
  t.meta(0x2F, "");

  std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
  put32(out, 6);
  out.insert(out.end(), {0, 0, 0, 1, kMidiTicksPerQuarter >> 8, kMidiTicksPerQuarter & 0xFF});
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  put32(out, static_cast<uint32_t>(t.bytes.size()));
  out.insert(out.end(), t.bytes.begin(), t.bytes.end());
  return out;
}

}  // namespace melody
