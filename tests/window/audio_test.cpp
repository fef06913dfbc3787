// The speaker in window mode without a window, as the player uses it: SDL's
// disk audio driver stands in for a sound card and records what was queued.
// It is told to take its buffers (1024 samples, 21.3 ms) a little slower
// than real time, as a sound card may, so that the queue stays full and the last tone must be drained.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

kttest::RunResult runTones(const std::map<std::string, std::string>& env) {
  kttest::RunOptions o;
  o.args = {"tones"};
  o.headless = false;
  o.env = env;
  o.env["DISPLAY"] = "";  // the tones need no window
  return kttest::run(kttest::programPath("tests/window/window_probe").string(), o);
}

// 440 Hz for 300 ms, silence, 880 Hz for 200 ms: every sample of both tones
// reaches the device, the last one too, at the timer's pitches.
TEST(WindowAudio, TonesPlayInFullAtTheirPitch) {
  kttest::TempDir dir;
  const auto raw = dir / "device.raw";
  const kttest::RunResult r =
      runTones({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.string()}, {"SDL_DISKAUDIODELAY", "22"}});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("no audio device"), std::string::npos) << r.err;

  const std::string bytes = kttest::readFile(raw);
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  // The device may run dry between buffers and play silence there, so the
  // tones are found as the sounding samples in order.
  std::vector<int16_t> sounding;
  for (const int16_t v : s)
    if (v != 0) sounding.push_back(v);
  ASSERT_GE(sounding.size(), 24000u - 48u);
  ASSERT_LE(sounding.size(), 24000u);
  const auto crossings = [&](size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (sounding[i - 1] < 0) != (sounding[i] < 0);
    return n;
  };
  // 1193181 / 2711 = 440.1 Hz: 132 periods in 300 ms; 1193181 / 1355 = 880.6 Hz: 176 in 200 ms.
  EXPECT_NEAR(crossings(0, 14400), 2 * 132, 3);
  EXPECT_NEAR(crossings(14400, sounding.size()), 2 * 176, 3);
}

TEST(WindowAudio, WithoutADeviceSaysSoOnceAndGoesOn) {
  const kttest::RunResult r = runTones({{"SDL_AUDIODRIVER", "nonesuch"}});
  EXPECT_EQ(r.status, 0);
  size_t lines = 0;
  for (size_t at = r.err.find("no audio device"); at != std::string::npos; at = r.err.find("no audio device", at + 1))
    ++lines;
  EXPECT_EQ(lines, 1u) << r.err;
}

// On a machine whose default driver finds no device (no sound card, as on CI),
// the one notice is all that stderr gets: the sound libraries' own lines are held back.
TEST(WindowAudio, WithoutASoundCardStderrHoldsOnlyTheNotice) {
  const kttest::RunResult r = runTones({});
  EXPECT_EQ(r.status, 0);
  if (r.err.find("no audio device") == std::string::npos) GTEST_SKIP() << "a sound device opened here";
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

}  // namespace
