// The speaker's rendering: sample counts on the program clock, the pitch the
// timer divisor gives, and a clean band-limited wave.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "platform/sound/speaker.h"

namespace {

// Frequency from the first and last rising zero crossings, interpolated
// between samples, and the count of periods between them.
double measuredFrequency(const std::vector<int16_t>& s) {
  double first = -1, last = -1;
  int crossings = 0;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      const double t = static_cast<double>(i - 1) + static_cast<double>(-s[i - 1]) / (s[i] - s[i - 1]);
      if (first < 0) first = t;
      else ++crossings;
      last = t;
    }
  }
  if (crossings == 0) return 0;
  return crossings * static_cast<double>(kt::kSampleRate) / (last - first);
}

TEST(Speaker, PitchIsWhatTheTimerDivisorGives) {
  const struct {
    uint16_t hz;
    double pitch;
  } cases[] = {{440, 1193181.0 / 2711}, {1000, 1193181.0 / 1193}, {19, 1193181.0 / 62799}, {18, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(kt::speakerPitch(c.hz), c.pitch) << c.hz;
}

TEST(Speaker, SampleCountsFollowTheClock) {
  kt::SpeakerState s;
  s.pitch = kt::speakerPitch(440);
  std::vector<int16_t> out;
  kt::renderSpeaker(s, 250, out);
  EXPECT_EQ(out.size(), 12000u);
  for (int i = 0; i < 1000; ++i) kt::renderSpeaker(s, 1, out);  // many short waits add up exactly
  EXPECT_EQ(out.size(), 12000u + 48000u);
  s.pitch = 0;
  const size_t before = out.size();
  kt::renderSpeaker(s, 10, out);
  EXPECT_EQ(out.size() - before, 480u);
  for (size_t i = before; i < out.size(); ++i) ASSERT_EQ(out[i], 0);
}

TEST(Speaker, SoundsAtTheDivisorPitchForLowAndHighNotes) {
  for (uint16_t hz : {440, 110, 3000}) {
    kt::SpeakerState s;
    s.pitch = kt::speakerPitch(hz);
    std::vector<int16_t> out;
    kt::renderSpeaker(s, 2000, out);
    EXPECT_NEAR(measuredFrequency(out), s.pitch, 0.01) << hz;
  }
  // 440 Hz asked for, 440.126 Hz given: the measure tells them apart.
  kt::SpeakerState s;
  s.pitch = kt::speakerPitch(440);
  std::vector<int16_t> out;
  kt::renderSpeaker(s, 2000, out);
  EXPECT_GT(std::abs(measuredFrequency(out) - 440.0), 0.1);
}

TEST(Speaker, PhaseRunsOnAcrossNotesAndLevelIsModerate) {
  kt::SpeakerState s;
  s.pitch = kt::speakerPitch(700);
  std::vector<int16_t> out;
  kt::renderSpeaker(s, 7, out);  // ends in mid-period
  s.pitch = kt::speakerPitch(720);
  kt::renderSpeaker(s, 7, out);
  int peak = 0, biggestStep = 0;
  for (size_t i = 1; i < out.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(out[i])));
    if (i != 336) biggestStep = std::max(biggestStep, std::abs(out[i] - out[i - 1]));
  }
  EXPECT_GT(peak, 4000);
  EXPECT_LT(peak, 16000);
  // No jump at the change of note larger than a square edge.
  EXPECT_LE(std::abs(out[336] - out[335]), biggestStep);
}

// The level of one frequency in the samples, Blackman-Harris windowed (its
// side lobes lie 92 dB down), in dB of full scale.
double levelAt(const std::vector<int16_t>& s, double hz) {
  const double n = static_cast<double>(s.size());
  const std::complex<double> turn = std::polar(1.0, -2 * std::numbers::pi * hz / kt::kSampleRate);
  std::complex<double> rotor = 1, sum = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = 2 * std::numbers::pi * static_cast<double>(i) / n;
    const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    sum += w * s[i] * rotor;
    rotor *= turn;
  }
  return 20 * std::log10(std::abs(sum) / (0.35875 * n * 32768) + 1e-30);
}

// Where a harmonic above half the sample rate lands when it folds back.
double folded(double hz) {
  const double r = std::fmod(hz, kt::kSampleRate);
  return r > kt::kSampleRate / 2.0 ? kt::kSampleRate - r : r;
}

// A plain square aliases its harmonics above half the sample rate back into
// the band, 28 dB below the fundamental at 1000 Hz; the rendered wave keeps
// them 80 dB down at low and high pitches alike.
TEST(Speaker, AliasesStayEightyDecibelsDownAtEveryPitch) {
  for (uint16_t hz : {110, 1000, 3000, 8570}) {
    kt::SpeakerState s;
    s.pitch = kt::speakerPitch(hz);
    std::vector<int16_t> out;
    kt::renderSpeaker(s, 2000, out);
    const double fundamental = levelAt(out, s.pitch);
    EXPECT_GT(fundamental, -20.0) << hz;
    int checked = 0;
    for (int k = static_cast<int>(kt::kSampleRate / 2.0 / s.pitch) | 1; checked < 8; k += 2) {
      if (k * s.pitch < kt::kSampleRate / 2.0) continue;
      const double alias = folded(k * s.pitch);
      const double offHarmonic = std::abs(alias / s.pitch - std::round(alias / s.pitch)) * s.pitch;
      if (offHarmonic < 5.0) continue;  // hidden under a harmonic
      EXPECT_LT(levelAt(out, alias) - fundamental, -80.0) << hz << " Hz, harmonic " << k << " at " << alias;
      ++checked;
    }
  }
}

// The steps of the last edges carry over from one wait to the next: a note
// rendered in 1 ms waits is the note rendered at once, sample for sample.
TEST(Speaker, ShortWaitsGiveTheSamplesOfOneLongWait) {
  kt::SpeakerState whole, pieces;
  whole.pitch = pieces.pitch = kt::speakerPitch(3517);
  std::vector<int16_t> once, piecewise;
  kt::renderSpeaker(whole, 500, once);
  for (int i = 0; i < 500; ++i) kt::renderSpeaker(pieces, 1, piecewise);
  ASSERT_EQ(once.size(), piecewise.size());
  for (size_t i = 0; i < once.size(); ++i) ASSERT_EQ(once[i], piecewise[i]) << i;
}

TEST(Speaker, NothingAboveNyquistIsSampled) {
  kt::SpeakerState s;
  s.pitch = kt::speakerPitch(30000);
  std::vector<int16_t> out;
  kt::renderSpeaker(s, 10, out);
  for (int16_t v : out) ASSERT_EQ(v, 0);
}

}  // namespace
