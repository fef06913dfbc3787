// tuneplay run headless: what it asks of the speaker and the clock, what it
// writes on the console, and the sound it renders.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <map>
#include <vector>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Builds one eight-byte melody record, four 16-bit words with the low byte first. 440 is 0x01B8
// and becomes B8 01; a negative -1 becomes FF FF. The last two words are the same in every record,
// as no check here depends on them.
std::string rec(int16_t frequency, int16_t duration) {
  std::string out;
  for (int16_t v : {frequency, duration, int16_t{418}, int16_t{428}}) {
    out += static_cast<char>(static_cast<uint16_t>(v) & 0xFF);
    out += static_cast<char>(static_cast<uint16_t>(v) >> 8);
  }
  return out;
}

// The three log lines expected for one played note. Joining several gives the whole log of a run,
// so the order of the calls is checked too.
std::string note(unsigned frequency, unsigned duration) {
  return "sound " + std::to_string(frequency) + "\ndelay " + std::to_string(duration) + "\nnosound\n";
}

struct Played {
  int status;
  std::string out, err, log;
};

// Runs the player with dir as its working directory, where it looks for the melodies. A run that
// leaves no log file gives an empty log, so cases that play nothing compare with "".
Played play(const fs::path& dir, const std::vector<std::string>& args) {
  kttest::RunOptions o;
  o.args = args;
  o.cwd = dir;
  o.env["KT_SOUND_LOG"] = (dir / "sound.log").string();
  const auto r = kttest::run(kttest::programPath("tuneplay"), o);
  const bool logged = fs::exists(dir / "sound.log");
  return {r.status, r.out, r.err, logged ? kttest::readFile(dir / "sound.log") : ""};
}

// KTPART holds one whole record and five stray bytes. KTODD holds negative words, which come back
// as unsigned values: -100 as 65536 - 100 = 65436, and -30000 as 35536.
const std::map<std::string, std::string> kMelodies = {
    {"KTA.SND", rec(440, 250) + rec(10, 500) + rec(880, 100)},
    {"KTB.SND", rec(262, 1000)},
    {"KTEMPTY.SND", ""},
    {"KTPART.SND", rec(523, 125) + std::string("\x01\x02\x03\x04\x05", 5)},
    {"KTODD.SND", rec(-1, -1) + rec(8, -100) + rec(-30000, 0) + rec(18, 40) + rec(19, 3)},
};
const std::string kA = note(440, 250) + note(10, 500) + note(880, 100);
const std::string kB = note(262, 1000);

class Tuneplay : public testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, bytes] : kMelodies) kttest::writeFile(dir_ / name, bytes);
    // The KT prefix goes before the whole argument, path included, so "sub/B" opens KTsub/B.SND.
    fs::create_directory(dir_ / "KTsub");
    kttest::writeFile(dir_ / "KTsub" / "B.SND", kMelodies.at("KTB.SND"));
  }
  kttest::TempDir dir_;
};

TEST_F(Tuneplay, PlaysEachArgumentInTurnAndReportsTheMissing) {
  const struct {
    std::vector<std::string> args;
    // Messages for missing files carry no line break, so several run together in out.
    std::string out, log;
  } cases[] = {
      {{}, "", ""},
      {{"A"}, "", kA},
      {{"A", "MISSING", "B"}, "El fichero KTMISSING.SND no existe.", kA + kB},
      {{"X", "B", "Y.SND", "Z"},
       "El fichero KTX.SND no existe.El fichero KTY.SND.SND no existe.El fichero KTZ.SND no existe.",
       kB},
      {{"B", "A", "B"}, "", kB + kA + kB},
      {{"A", "A"}, "", kA + kA},
      {{"EMPTY"}, "", ""},
      {{"EMPTY", "B"}, "", kB},
      {{"a"}, "El fichero KTa.SND no existe.", ""},
      {{"A.SND"}, "El fichero KTA.SND.SND no existe.", ""},
      {{"sub/B"}, "", kB},
      {{""}, "El fichero KT.SND no existe.", ""},
      // Bytes that make no whole record are left unplayed.
      {{"PART", "B"}, "", note(523, 125) + kB},
      // Stored values go to the speaker and the clock as unsigned 16 bits.
      {{"ODD"}, "", note(65535, 65535) + note(8, 65436) + note(35536, 0) + note(18, 40) + note(19, 3)},
  };
  for (const auto& c : cases) {
    std::string label;
    // The brackets tell an empty argument, "[]", from no argument at all, which leaves the label
    // empty.
    for (const auto& a : c.args) label += "[" + a + "]";
    SCOPED_TRACE(label);
    // Without this, a case that writes no log would be compared with the log of the case before
    // it.
    fs::remove(dir_ / "sound.log");
    const Played p = play(dir_.path(), c.args);
    EXPECT_EQ(p.status, 0) << p.err;
    EXPECT_EQ(p.out, c.out);
    EXPECT_EQ(p.log, c.log);
    EXPECT_EQ(p.err, "");
  }
}

TEST_F(Tuneplay, PlaysAReadOnlyMelodyAndLeavesItAlone) {
  // With the write bits off, opening the file for writing would fail for an ordinary user.
  chmod((dir_ / "KTA.SND").c_str(), 0444);
  const Played p = play(dir_.path(), {"A"});
  EXPECT_EQ(p.status, 0);
  EXPECT_EQ(p.log, kA);
  EXPECT_EQ(kttest::readFile(dir_ / "KTA.SND"), kMelodies.at("KTA.SND"));
}

// Renders the run to a WAV file and returns its samples. With one channel a frame is one sample,
// so the vector's size measures the length of the sound.
std::vector<short> renderWav(const fs::path& dir, const std::vector<std::string>& args) {
  kttest::RunOptions o;
  o.args = args;
  o.cwd = dir;
  const fs::path wav = dir / "out.wav";
  o.env["KT_SOUND_WAV"] = wav.string();
  const auto r = kttest::run(kttest::programPath("tuneplay"), o);
  EXPECT_EQ(r.status, 0) << r.err;
  SF_INFO info{};
  SNDFILE* f = sf_open(wav.c_str(), SFM_READ, &info);
  if (!f) {
    // The ASSERT macros return without a value and can't be used in a function that returns a
    // vector, so the failure is added by hand.
    ADD_FAILURE() << "no WAV: " << sf_strerror(nullptr);
    return {};
  }
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16);
  std::vector<short> samples(static_cast<size_t>(info.frames));
  EXPECT_EQ(sf_readf_short(f, samples.data(), info.frames), info.frames);
  sf_close(f);
  return samples;
}

TEST_F(Tuneplay, RendersExactlyTheSumOfTheDurations) {
  // 250 + 500 + 100 ms, then 1000 ms, then A again.
  EXPECT_EQ(renderWav(dir_.path(), {"A", "MISSING", "B", "A"}).size(), (850u + 1000u + 850u) * 48u);
  // A melody without notes must still leave a WAV file that opens, with no frames in it.
  EXPECT_EQ(renderWav(dir_.path(), {"EMPTY"}).size(), 0u);
}

// Upward zero crossings per second over a stretch of samples.
double pitchOf(const std::vector<short>& s, size_t from, size_t to) {
  int crossings = 0;
  // A periodic tone rises through zero once a period, so counting only upward crossings gives its
  // periods.
  for (size_t i = from + 1; i < to; ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
  return crossings * 48000.0 / static_cast<double>(to - from);
}

TEST(TuneplayDemo, PlaysOdeToJoy) {
  kttest::TempDir dir;
  const std::string demo = kttest::readFile(fs::path(KT_SOURCE_DIR) / "examples" / "KTDEMO.SND");
  kttest::writeFile(dir / "KTDEMO.SND", demo);
  long totalMs = 0;
  // Steps through whole records and sums their durations, the second word of each, at 48 samples a
  // millisecond below.
  for (size_t at = 0; at + 8 <= demo.size(); at += 8) {
    totalMs += static_cast<int16_t>(static_cast<uint8_t>(demo[at + 2]) | (static_cast<uint8_t>(demo[at + 3]) << 8));
  }
  const std::vector<short> samples = renderWav(dir.path(), {"DEMO"});
  ASSERT_EQ(samples.size(), static_cast<size_t>(totalMs) * 48u);
  // It opens E E F G: measure inside each 450 ms tone, past its edges.
  const double expected[] = {659.26, 659.26, 698.46, 783.99};
  for (int i = 0; i < 4; ++i) {
    // A note takes 480 ms with its rest, so note 2 starts at sample 23040. The window runs from 50
    // to 400 ms into the tone, 16800 samples. One crossing more or less there shifts the result by
    // 48000 / 16800, about 2.9 Hz, well within the tolerance of 8.
    const size_t start = static_cast<size_t>(i) * 480 * 48;
    EXPECT_NEAR(pitchOf(samples, start + 2400, start + 19200), expected[i], 8.0) << "note " << i + 1;
  }
  // The 30 ms rest after the first note is silent.
  for (size_t i = 450 * 48 + 48; i < 480 * 48 - 48; ++i) ASSERT_EQ(samples[i], 0) << i;
}

}  // namespace
