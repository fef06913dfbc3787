// The pacing of sound samples, apart from any device: the lead of the
// queue, the silence a dry device is put behind, the late samples dropped,
// when a new stream counts as running, and how long the end is drained.
#include "platform/backends/shared/audio_pacing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int64_t kMs = 1'000'000;

TEST(AudioPacing, TheLeadIsTwoDeviceBuffersAndOneFeedingAndADryDeviceGoesOneBufferBehind) {
  kt::AudioPacing p(kRate);
  const size_t interval = static_cast<size_t>(kRate * kt::kAudioFeedEveryNs / 1'000'000'000);
  p.setDeviceBuffer(512);
  EXPECT_EQ(p.lead(), 2u * 512 + interval);
  EXPECT_EQ(p.behind(), 512u + 2 * interval);
  p.setDeviceBuffer(2048);
  EXPECT_EQ(p.lead(), 2u * 2048 + interval);
  EXPECT_EQ(p.behind(), 2048u + 2 * interval);
}

TEST(AudioPacing, HandsOverUpToTheLeadAndPutsADryDeviceOneLeadBehind) {
  kt::AudioPacing p(kRate);
  p.setDeviceBuffer(512);
  const size_t lead = p.lead(), behind = p.behind();
  EXPECT_EQ(p.silenceFirst(0), 0u) << "nothing pending, nothing to put behind";
  p.take(std::vector<int16_t>(10000, 7));
  struct Case {
    size_t queued, silence, due;
  };
  for (const Case& c :
       {Case{0, behind, lead - behind}, Case{lead, 0, 0}, Case{lead - 512, 0, 512}, Case{1, 0, lead - 1}}) {
    EXPECT_EQ(p.silenceFirst(c.queued), c.silence) << c.queued;
    EXPECT_EQ(p.due(c.queued + c.silence), c.due) << c.queued;
  }
  p.consume(9990);
  EXPECT_EQ(p.pending(), 10u);
  EXPECT_EQ(p.due(0), 10u) << "never more than is pending";
  EXPECT_EQ(p.front()[0], 7);
}

TEST(AudioPacing, WhatIsMoreThanASecondLateIsDroppedButNeverTheNewSamples) {
  kt::AudioPacing p(kRate);
  p.take(std::vector<int16_t>(kRate + 500, 1));
  p.take(std::vector<int16_t>(3 * kRate, 2));  // one long tone: all kept
  EXPECT_EQ(p.pending(), static_cast<size_t>(kRate + 3 * kRate));
  EXPECT_EQ(p.front()[0], 1);
  p.consume(kRate);
  p.take(std::vector<int16_t>(100, 3));
  EXPECT_EQ(p.pending(), static_cast<size_t>(kRate + 100));
  EXPECT_EQ(p.front()[0], 2);
}

// A server that takes a burst and then the sample rate; one that takes its
// first buffer and then stalls before it runs; one that never starts.
TEST(StreamStart, RunsOnceTheStreamTakesSamplesAtTheRateAndHoldsItsBurst) {
  struct Case {
    const char* what;
    size_t burst;
    int64_t stallMs;  // after the first buffer
    bool starts;
  };
  for (const Case& c :
       {Case{"burst of 2048", 2048, 0, true}, Case{"stall of 900 ms", 512, 900, true}, Case{"never", 0, 0, false}}) {
    SCOPED_TRACE(c.what);
    kt::StreamStart s(kRate);
    int64_t runningAt = -1;
    for (int64_t ms = 0; ms <= 2000 && runningAt < 0; ++ms) {
      size_t taken = 0;
      if (c.starts && ms >= 1) taken = c.burst;
      if (c.starts && ms > c.stallMs) taken = c.burst + static_cast<size_t>((ms - c.stallMs) * kRate / 1000);
      if (s.running(ms * kMs, taken)) runningAt = ms;
    }
    if (!c.starts) {
      EXPECT_EQ(runningAt, -1);
      continue;
    }
    ASSERT_GE(runningAt, c.stallMs + 20);
    EXPECT_LE(runningAt, c.stallMs + 60);
    EXPECT_NEAR(static_cast<double>(s.held()), static_cast<double>(c.burst), kRate / 1000.0 * 2);
  }
}

TEST(DrainTail, IsWhatTheStreamHoldsABufferAnd10Ms) {
  EXPECT_EQ(kt::drainTail(kRate, 1024, 512), 1024u + 512 + 480);
  EXPECT_EQ(kt::drainTail(kRate, 0, 2048), 2048u + 480);
}

}  // namespace
