// The players heard through a real sound server: a private PulseAudio with
// a null sink, its monitor recorded while the programs play through SDL's
// pulseaudio driver. Every tone and rest keeps its length, from the first
// note to the last, and the tones come in order at the timer's pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pulse_session.h"
#include "recording_analysis.h"
#include "support/run_program.h"
#include "window_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Note {
  int frequency, duration;
};

constexpr size_t kRate = 48000;
constexpr double kLengthToleranceMs = 2.0;
constexpr double kPitchTolerance = 0.0005;  // relative; the timer's rounding is 0.1-0.2 % at the pitches below

void writeMelody(const fs::path& path, const std::vector<Note>& notes) {
  std::string bytes;
  for (const Note& n : notes)
    for (const int v : {n.frequency, n.duration, 0, 0}) {
      bytes += static_cast<char>(v & 0xff);
      bytes += static_cast<char>((v >> 8) & 0xff);
    }
  kttest::writeFile(path, bytes);
}

bool isRest(const Note& n) { return n.frequency <= 18; }

// What a listener must hear of the notes from the first tone to the last:
// neighbouring rests run together, as they sound.
struct Heard {
  double leadingRestMs = 0;
  std::vector<Note> between;  // frequency 0 for a rest
};

Heard heardOf(const std::vector<Note>& notes) {
  Heard h;
  size_t i = 0;
  for (; i < notes.size() && isRest(notes[i]); ++i) h.leadingRestMs += notes[i].duration;
  size_t end = notes.size();
  while (end > i && isRest(notes[end - 1])) --end;
  for (; i < end; ++i) {
    if (isRest(notes[i]) && !h.between.empty() && h.between.back().frequency == 0) h.between.back().duration += notes[i].duration;
    else h.between.push_back({isRest(notes[i]) ? 0 : notes[i].frequency, notes[i].duration});
  }
  return h;
}

// The recording holds exactly the heard notes, at their lengths and pitches,
// with silence before and after.
void expectHeard(const std::vector<int16_t>& recording, const std::vector<Note>& notes) {
  const std::vector<Segment> segments = segmentsOf(recording);
  const Heard want = heardOf(notes);
  const auto first = std::find_if(segments.begin(), segments.end(), [](const Segment& s) { return s.tone; });
  const auto last = std::find_if(segments.rbegin(), segments.rend(), [](const Segment& s) { return s.tone; });
  ASSERT_NE(first, segments.end()) << "nothing was heard";
  const std::vector<Segment> got(first, last.base());
  ASSERT_EQ(got.size(), want.between.size()) << "heard:\n" << describe(segments);
  ASSERT_NE(first, segments.begin()) << "the recording starts in the first tone:\n" << describe(segments);
  EXPECT_GE(toMs(std::prev(first)->length), want.leadingRestMs - kLengthToleranceMs) << describe(segments);
  for (size_t i = 0; i < got.size(); ++i) {
    const Note& n = want.between[i];
    SCOPED_TRACE("note " + std::to_string(i + 1) + " of the heard ones:\n" + describe(segments));
    ASSERT_EQ(got[i].tone, n.frequency != 0);
    EXPECT_NEAR(toMs(got[i].length), n.duration, kLengthToleranceMs);
    if (got[i].tone) {
      EXPECT_NEAR(got[i].hz / timerPitch(n.frequency), 1.0, kPitchTolerance) << n.frequency << " Hz";
    }
  }
}

class PulseTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string missing = PulseSession::missingTools();
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing << " (Debian: pulseaudio pulseaudio-utils)";
    std::string error;
    ASSERT_TRUE(pulse_.start(error)) << error;
  }
  PulseSession pulse_;
};

struct Melody {
  const char* name;
  std::vector<Note> notes;
};

// 3000 Hz is 3005.5 Hz from the timer: the pitch check tells the two apart.
const Melody kMelodies[] = {
    {"LongToneFirst", {{440, 450}, {10, 30}, {3000, 450}, {10, 30}, {523, 200}, {10, 50}, {880, 90}}},
    {"RestFirst", {{10, 100}, {440, 135}, {10, 20}, {3000, 200}, {15, 10}, {10, 20}, {880, 90}}},
};

void PrintTo(const Melody& m, std::ostream* os) { *os << m.name; }

class TuneplayHeard : public PulseTest, public testing::WithParamInterface<Melody> {};

TEST_P(TuneplayHeard, EveryToneAndRestKeepsItsLengthAndPlace) {
  kttest::TempDir dir;
  writeMelody(dir / "KTHEARD.SND", GetParam().notes);
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    PulseSession& pulse = pulse_;
    std::string error;
    ASSERT_TRUE(pulse.startRecording(error)) << error;
    kttest::RunOptions o;
    o.args = {"HEARD"};
    o.headless = false;
    o.cwd = dir.path();
    o.env = pulse.clientEnv();
    o.env["DISPLAY"] = "";
    o.timeoutSeconds = 60;
    const kttest::RunResult r = kttest::run("tuneplay", o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("no audio device"), std::string::npos) << r.err;
    pulse.stopRecording(kRate / 2, std::chrono::seconds(20));
    expectHeard(pulse.recorded(), GetParam().notes);
  }
}

INSTANTIATE_TEST_SUITE_P(Melodies, TuneplayHeard, testing::ValuesIn(kMelodies),
                         [](const testing::TestParamInfo<Melody>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace e2e
