/*
 * Splits 16-bit samples at their long silences and measures each tone's pitch from its rising zero
 * crossings. The segments cover the recording in order without gaps, each starting where the one
 * before ends.
 */
#include "recording_analysis.h"

#include <cstdio>
#include <cstdlib>

namespace e2e {

namespace {

constexpr size_t kRate = 48000;
// 24 samples, or 0.5 ms.
constexpr size_t kShortestRest = kRate / 2000;
// The null sink passes the samples through as they are; the square wave
// touches zero only for single samples.
bool silent(int16_t v) { return std::abs(v) <= 1; }

}  // namespace

std::vector<Segment> segmentsOf(const std::vector<int16_t>& samples) {
  std::vector<Segment> out;
  size_t toneStart = 0, i = 0;
  const size_t n = samples.size();
  while (i < n) {
    if (!silent(samples[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && silent(samples[j])) ++j;
    // A shorter silence leaves toneStart alone and so stays part of the tone around it.
    if (j - i >= kShortestRest) {
      if (i > toneStart) out.push_back({true, toneStart, i - toneStart, pitchOf(samples, toneStart, i - toneStart)});
      out.push_back({false, i, j - i, 0});
      toneStart = j;
    }
    i = j;
  }
  if (n > toneStart) out.push_back({true, toneStart, n - toneStart, pitchOf(samples, toneStart, n - toneStart)});
  return out;
}

double pitchOf(const std::vector<int16_t>& samples, size_t start, size_t length) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = start + 1; i < start + length && i < samples.size(); ++i) {
    const double a = samples[i - 1], b = samples[i];
    if (a < 0 && b >= 0) {
      // Linear interpolation: from -100 to 300 the crossing lies a quarter of a sample after the
      // first.
      const double at = static_cast<double>(i - 1) + (-a) / (b - a);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0;
  // Crossings enclose one period fewer than their number: 11 over 1200 samples give 400 Hz.
  return (crossings - 1) * static_cast<double>(kRate) / (last - first);
}

// The integer division gives the timer's whole divisor: 440 Hz gives 2711, hence about 440.13 Hz.
double timerPitch(int hz) { return 1193181.0 / static_cast<double>(1193181 / hz); }

double toMs(size_t samples) { return static_cast<double>(samples) * 1000.0 / kRate; }

std::string describe(const std::vector<Segment>& segments) {
  std::string out;
  char line[96];
  for (const Segment& s : segments) {
    if (s.tone)
      std::snprintf(line, sizeof line, "  tone at %.2f ms: %.2f ms, %.2f Hz\n", toMs(s.start), toMs(s.length), s.hz);
    else std::snprintf(line, sizeof line, "  rest at %.2f ms: %.2f ms\n", toMs(s.start), toMs(s.length));
    out += line;
  }
  return out;
}

}  // namespace e2e
