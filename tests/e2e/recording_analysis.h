// A recording of the speaker cut into what a listener hears: tones and the
// rests between them, with their lengths and pitches.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Segment {
  bool tone = false;
  size_t start = 0, length = 0;  // in samples at 48000 Hz
  double hz = 0;                 // for a tone
};

// A rest is a run of at least half a millisecond of silence; all else is tone.
std::vector<Segment> segmentsOf(const std::vector<int16_t>& samples);

// The pitch of the samples [start, start + length), from the first to the
// last rising zero crossing, each placed between its two samples.
double pitchOf(const std::vector<int16_t>& samples, size_t start, size_t length);

// The pitch the PC timer gives for a request of f Hz.
double timerPitch(int hz);

double toMs(size_t samples);

// The segments as text, for failure messages.
std::string describe(const std::vector<Segment>& segments);

}  // namespace e2e
