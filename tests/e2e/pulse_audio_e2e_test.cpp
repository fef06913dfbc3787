// The players heard through a real sound server: a private PulseAudio with
// a null sink, its monitor recorded while the programs play through SDL's
// pulseaudio driver. Every tone and rest keeps its length, from the first
// note to the last, and the tones come in order at the timer's pitch.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "melody_bytes.h"
#include "pulse_session.h"
#include "recording_analysis.h"
#include "support/run_program.h"
#include "window_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr size_t kRate = 48000;
constexpr double kLengthToleranceMs = 2.0;
constexpr double kPitchTolerance = 0.0005;  // relative; the timer's rounding is 0.1-0.2 % at the pitches below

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
    if (isRest(notes[i]) && !h.between.empty() && h.between.back().frequency == 0)
      h.between.back().duration += notes[i].duration;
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

// Skips the test when the server's tools are missing; else starts it.
#define START_PULSE(pulse)                                                                                          \
  do {                                                                                                              \
    const std::string missing = PulseSession::missingTools();                                                       \
    if (!missing.empty()) GTEST_SKIP() << "not installed: " << missing << " (Debian: pulseaudio pulseaudio-utils)"; \
    std::string error;                                                                                              \
    ASSERT_TRUE((pulse).start(error)) << error;                                                                     \
  } while (false)

class PulseTest : public testing::Test {
 protected:
  void SetUp() override { START_PULSE(pulse_); }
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

// The tones of a recording that have ended: a rest of at least 300 ms follows them.
size_t endedTones(const std::vector<int16_t>& recording) {
  const std::vector<Segment> segments = segmentsOf(recording);
  size_t n = 0;
  for (size_t i = 0; i + 1 < segments.size(); ++i)
    if (segments[i].tone && toMs(segments[i + 1].length) >= 300) ++n;
  return n;
}

// The tones of a recording, in order.
std::vector<Segment> tonesOf(const std::vector<int16_t>& recording) {
  std::vector<Segment> tones;
  for (const Segment& s : segmentsOf(recording))
    if (s.tone) tones.push_back(s);
  return tones;
}

// tunedit in a window on Xvfb, heard through the same kind of server. Its
// melody has rests of 100 ms between the tones, so that each tone is heard
// on its own.
class TuneditHeard : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    START_PULSE(pulse_);
    writeMelody(dir_ / "KTHEARD.SND", kNotes);
    ASSERT_NO_FATAL_FAILURE(launch(tunedit_, "tunedit", {"HEARD"}, pulse_.clientEnv()));
    std::string error;
    ASSERT_TRUE(pulse_.startRecording(error)) << error;
  }
  void end() {
    ASSERT_NO_FATAL_FAILURE(type("Esc"));
    EXPECT_EQ(exitStatus(tunedit_, 20s), 0) << errors("tunedit");
    pulse_.stopRecording(0, 1s);
    EXPECT_EQ(errors("tunedit").find("no audio device"), std::string::npos) << errors("tunedit");
  }
  void expectTone(const Segment& tone, const Note& note) {
    EXPECT_NEAR(toMs(tone.length), note.duration, kLengthToleranceMs);
    EXPECT_NEAR(tone.hz / timerPitch(note.frequency), 1.0, kPitchTolerance) << note.frequency << " Hz";
  }

  const std::vector<Note> kNotes = {{440, 450}, {10, 100}, {660, 450}, {10, 100}, {880, 450}, {10, 100}, {1000, 450}};
  PulseSession pulse_;
  Child tunedit_;
};

// S plays the current note whole: right after the window opens, and again
// after the editor has been silent for a second.
TEST_F(TuneditHeard, PlayingOneNoteSoundsItWhole) {
  ASSERT_NO_FATAL_FAILURE(type("s"));
  ASSERT_TRUE(pollUntil([&] { return endedTones(pulse_.recorded()) >= 1; }, 20s))
      << describe(segmentsOf(pulse_.recorded()));
  ASSERT_TRUE(pulse_.waitForSamples(pulse_.recordedCount() + kRate, 20s));
  ASSERT_NO_FATAL_FAILURE(type("s"));
  ASSERT_TRUE(pollUntil([&] { return endedTones(pulse_.recorded()) >= 2; }, 20s))
      << describe(segmentsOf(pulse_.recorded()));
  ASSERT_NO_FATAL_FAILURE(end());

  const std::vector<int16_t> recording = pulse_.recorded();
  const std::vector<Segment> tones = tonesOf(recording);
  ASSERT_EQ(tones.size(), 2u) << describe(segmentsOf(recording));
  for (const Segment& t : tones) {
    SCOPED_TRACE(describe(segmentsOf(recording)));
    expectTone(t, kNotes[0]);
  }
}

// C plays the melody; a key pressed while its second tone is heard stops it
// after that tone: both are heard whole, and nothing after them.
TEST_F(TuneditHeard, AKeyStopsTheMelodyAfterTheToneHeard) {
  ASSERT_NO_FATAL_FAILURE(type("c"));
  const auto inSecondTone = [&] {
    const std::vector<Segment> segments = segmentsOf(pulse_.recorded());
    size_t tones = 0;
    for (const Segment& s : segments) tones += s.tone;
    return tones == 2 && segments.back().tone && toMs(segments.back().length) >= 100;
  };
  ASSERT_TRUE(pollUntil(inSecondTone, 20s)) << describe(segmentsOf(pulse_.recorded()));
  ASSERT_NO_FATAL_FAILURE(type("Right"));
  // The rest of the melody would have come within 1.7 s.
  ASSERT_TRUE(pulse_.waitForSamples(pulse_.recordedCount() + 2 * kRate, 20s));
  ASSERT_NO_FATAL_FAILURE(end());

  const std::vector<int16_t> recording = pulse_.recorded();
  const std::vector<Segment> tones = tonesOf(recording);
  SCOPED_TRACE(describe(segmentsOf(recording)));
  ASSERT_EQ(tones.size(), 2u);
  expectTone(tones[0], kNotes[0]);
  expectTone(tones[1], kNotes[2]);
  EXPECT_NEAR(toMs(tones[1].start - tones[0].start - tones[0].length), kNotes[1].duration, kLengthToleranceMs);
}

}  // namespace
}  // namespace e2e
