// tuneplay through SDL's own audio, with its disk driver standing in for a
// sound card: the melody takes as long as its notes, and the device gets
// every sample of the speaker's timeline, each tone at its pitch and length.
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "melody_bytes.h"
#include "window_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// 6.5 s with two rests (10 and 15 Hz are silent), pitches from 262 Hz up
// and a last tone longer than a second.
const std::vector<Note> kMelody = {{440, 500}, {10, 100},  {659, 700}, {523, 400},  {15, 200},
                                   {392, 900}, {880, 600}, {349, 800}, {1047, 300}, {262, 2000}};

int totalMs(const std::vector<Note>& notes) {
  int ms = 0;
  for (const Note& n : notes) ms += n.duration;
  return ms;
}

struct Played {
  kttest::RunResult run;
  double seconds = 0;
};

// tuneplay in window mode (no display needed) on the disk audio driver.
Played play(const fs::path& dir, const std::string& name, std::map<std::string, std::string> env) {
  kttest::RunOptions o;
  o.args = {name};
  o.headless = false;
  o.cwd = dir;
  o.env = std::move(env);
  o.env["DISPLAY"] = "";
  o.env["SDL_AUDIODRIVER"] = "disk";
  o.env.emplace("SDL_DISKAUDIOFILE", (dir / "device.raw").string());
  o.timeoutSeconds = 60;
  Played p;
  const auto start = std::chrono::steady_clock::now();
  p.run = kttest::run("tuneplay", o);
  p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return p;
}

std::vector<int16_t> samplesOf(const std::string& bytes) {
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

std::vector<int16_t> readWav(const fs::path& path) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  std::vector<int16_t> s(static_cast<size_t>(info.frames));
  s.resize(static_cast<size_t>(sf_read_short(f, s.data(), static_cast<sf_count_t>(s.size()))));
  sf_close(f);
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.channels, 1);
  return s;
}

class TuneplayAudio : public testing::Test {
 protected:
  void SetUp() override {
    writeMelody(dir_ / "KTE2E.SND", kMelody);
    writeMelody(dir_ / "KTBLIP.SND", {{440, 20}});
  }
  kttest::TempDir dir_;
};

// The clock runs in real time: the wall time of the melody is the sum of its
// durations, give or take 2 %, plus what starting and ending cost (a run
// with a single short note measures that).
TEST_F(TuneplayAudio, TakesAsLongAsItsNotes) {
#ifdef KT_SANITIZED
  GTEST_SKIP() << "wall-clock timing under the sanitizers measures the sanitizers";
#endif
  const Played blip = play(dir_.path(), "BLIP", {});
  ASSERT_EQ(blip.run.status, 0) << blip.run.err;
  const Played melody = play(dir_.path(), "E2E", {});
  ASSERT_EQ(melody.run.status, 0) << melody.run.err;
  EXPECT_EQ(melody.run.err.find("no audio device"), std::string::npos) << melody.run.err;
  EXPECT_FALSE(kttest::readFile(dir_ / "device.raw").empty()) << "the disk driver recorded nothing";

  const double sum = totalMs(kMelody) / 1000.0;
  const double startUp = blip.seconds;
  EXPECT_GE(melody.seconds, 0.98 * sum);
  EXPECT_LE(melody.seconds, 1.02 * sum + startUp) << "start-up and end took " << startUp << " s";
}

// The disk driver is told to take its buffers (1024 samples, 21.3 ms) a
// little slower than real time, as a sound card may, so that it never runs dry and what it records
// is one unbroken stream: the speaker's timeline, sample for sample as the
// headless run writes it, with every tone at its timer pitch and length.
TEST_F(TuneplayAudio, TheDeviceGetsEveryToneAtItsPitchAndLength) {
  kttest::RunOptions o;
  o.args = {"E2E"};
  o.cwd = dir_.path();
  o.env["KT_SOUND_WAV"] = (dir_ / "timeline.wav").string();
  const kttest::RunResult headless = kttest::run("tuneplay", o);
  ASSERT_EQ(headless.status, 0) << headless.err;
  const std::vector<int16_t> timeline = readWav(dir_ / "timeline.wav");
  ASSERT_EQ(timeline.size(), static_cast<size_t>(totalMs(kMelody)) * 48);

  const Played played = play(dir_.path(), "E2E", {{"SDL_DISKAUDIODELAY", "22"}});
  ASSERT_EQ(played.run.status, 0) << played.run.err;
  const std::vector<int16_t> device = samplesOf(kttest::readFile(dir_ / "device.raw"));

  // The device plays silence until the first samples come and after the last.
  const auto firstSound = [](const std::vector<int16_t>& s) {
    size_t i = 0;
    while (i < s.size() && s[i] == 0) ++i;
    return i;
  };
  const size_t inTimeline = firstSound(timeline), inDevice = firstSound(device);
  ASSERT_LT(inDevice, device.size()) << "the device recorded only silence";
  ASSERT_GE(inDevice, inTimeline);
  const size_t offset = inDevice - inTimeline;
  const size_t recorded = std::min(timeline.size(), device.size() - offset);
  size_t differing = 0, firstDiffering = 0;
  for (size_t i = 0; i < recorded; ++i)
    if (device[offset + i] != timeline[i] && differing++ == 0) firstDiffering = i;
  EXPECT_EQ(differing, 0u) << "the first at " << firstDiffering / 48.0 << " ms of the melody";
  ASSERT_EQ(recorded, timeline.size()) << "the device lost the end of the melody";
  size_t after = 0;
  for (size_t i = offset + timeline.size(); i < device.size(); ++i) after += device[i] != 0;
  EXPECT_EQ(after, 0u) << "sound after the melody";

  // Each tone: its samples change sign twice per period of the timer's
  // pitch (1193181 / (1193181 div f)); rests are silent.
  size_t at = offset;
  for (const Note& n : kMelody) {
    const size_t length = static_cast<size_t>(n.duration) * 48;
    int crossings = 0, sounding = 0;
    for (size_t i = at; i < at + length; ++i) {
      sounding += device[i] != 0;
      if (i > at) crossings += (device[i - 1] < 0) != (device[i] < 0);
    }
    if (n.frequency <= 18) {
      EXPECT_EQ(sounding, 0) << "the rest of " << n.duration << " ms sounds";
    } else {
      const double pitch = 1193181.0 / (1193181 / n.frequency);
      EXPECT_NEAR(crossings, 2 * pitch * n.duration / 1000, 2) << n.frequency << " Hz for " << n.duration << " ms";
    }
    at += length;
  }
}

}  // namespace
}  // namespace e2e
