// The headless automation interface, driven through the probe program:
// key scripts, the virtual clock, snapshots, sound log and WAV, settings
// refusals and the graphics-not-started rule.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <vector>

#include "support/png_reader.h"
#include "support/run_program.h"

namespace {

using kttest::RunOptions;

// The arguments become the probe's verbs, which it carries out from left to right and answers on
// its standard output. The tests compare that output and the exit status, so one run is one small
// program.
kttest::RunResult probe(std::vector<std::string> args, std::map<std::string, std::string> env = {},
                        const std::filesystem::path& cwd = {}) {
  RunOptions o;
  o.args = std::move(args);
  o.env = std::move(env);
  o.cwd = cwd;
  return kttest::run(kttest::programPath("tests/platform/platform_probe").string(), o);
}

// A key such as F1 reaches the program as two bytes, 0 and then a code. The "key" verb prints only
// the code (59), while two "byte" verbs show both halves of Ctrl+Left, 0 and 115. The last but one
// is given in UTF-8 and arrives as the single byte 162.
TEST(Headless, KeysArriveAsTheScriptSays) {
  auto r = probe({"key", "key", "byte", "byte", "key", "key"}, {{"KT_KEYS", "F1 Alt+F2 Ctrl+Left \xc3\xb3 q"}});
  EXPECT_EQ(r.out, "key 59\nkey 105\nbyte 0\nbyte 115\nkey 162\nkey 113\n");
  EXPECT_EQ(r.status, 0) << r.err;
}

// Pointer events come in their place among the keys: readInput gives them,
// keyPressed sees them, readKey and readKeyByte pass over them.
TEST(Headless, PointerEventsArriveAmongTheKeys) {
  const struct {
    std::vector<std::string> verbs;
    const char* out;
  } cases[] = {
      {{"input", "input", "input", "input"}, "pointer 0 0 3 4\nkey 77\npointer 1 0 639 0\npointer 2 1 9 9\n"},
      {{"key", "input"}, "key 77\npointer 1 0 639 0\n"},
      {{"byte", "byte", "input"}, "byte 0\nbyte 77\npointer 1 0 639 0\n"},
      {{"test", "input", "test"}, "pressed 1\npointer 0 0 3 4\npressed 1\n"},
  };
  // One script serves all four verb lists. Reading a key drops the pointer events ahead of it, so
  // after "key" the next input is the move and the press at 3,4 is gone. The move to 900,-9
  // arrives as 639,0, the nearest point on the screen. In the last list the first test is answered
  // by the pointer event and the second by the key behind it.
  for (const auto& c : cases) {
    auto r = probe(c.verbs, {{"KT_KEYS", "ptr:down:3,4 Right ptr:move:900,-9 ptr2:up:9,9"}});
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

TEST(Headless, ScriptFromStandardInput) {
  RunOptions o;
  o.args = {"key", "key"};
  // No KT_KEYS is set here, so the script comes from standard input. Line ends and repeated blanks
  // separate tokens just as single spaces do.
  o.input = "Esc\n  Enter\n";
  auto r = kttest::run(kttest::programPath("tests/platform/platform_probe").string(), o);
  EXPECT_EQ(r.out, "key 27\nkey 13\n");
}

TEST(Headless, EndOfScriptEndsWithStatus3) {
  // A blocking read and a mere key test both end the program once the script is used up. What was
  // echoed before that still has to come out.
  for (const char* last : {"key", "test"}) {
    auto r = probe({"key", "echo:after", last, "echo:never"}, {{"KT_KEYS", "a"}});
    EXPECT_EQ(r.status, 3) << last;
    EXPECT_EQ(r.out, "key 97\nafter\n") << last;
    EXPECT_NE(r.err.find("key script ended"), std::string::npos) << r.err;
  }
}

TEST(Headless, VirtualClockWithPauses) {
  // Key tests that find nothing add 1 ms; delays add theirs; a blocking read
  // behind a pause lets the clock run to its end.
  auto r = probe({"key", "delay:30", "test", "test", "clock", "key", "clock", "test", "clock", "key", "clock"},
                 {{"KT_KEYS", "a pause:100 b pause:50 pause:20 c"}});
  // The first pause counts from 0, where "a" was read. The delay and two key tests bring the clock
  // to 32, and the blocking read runs it on to 100, not 132. One more test makes 101. The two
  // pauses before "c" add up and count from 100, so the last read ends at 170.
  EXPECT_EQ(r.out,
            "key 97\npressed 0\npressed 0\nclock 32\nkey 98\nclock 100\npressed 0\nclock 101\nkey 99\nclock 170\n");
  EXPECT_EQ(r.status, 0) << r.err;

  // A key test sees the key once the pause has run out, and leaves it.
  r = probe({"delay:9", "test", "test", "clock", "key", "clock"}, {{"KT_KEYS", "pause:10 x"}});
  // The first test starts at 9, finds nothing and moves the clock to 10, where the pause is over.
  // The second finds the key and adds no time, nor does the read after it.
  EXPECT_EQ(r.out, "pressed 0\npressed 1\nclock 10\nkey 120\nclock 10\n");
}

TEST(Headless, SnapWritesTheScreenWhenTheProgramNextLooksForAKey) {
  kttest::TempDir dir;
  const auto a = dir / "a.png", b = dir / "b.png";
  // The "test" verb is the first to look for a key, so it triggers the first snapshot, and the
  // pixel at 0,0 is drawn only afterwards. The first "key" takes x. The second waits out the
  // pause, and the second snapshot is written before y is handed over.
  auto r = probe({"init", "fill:1,4", "bar:10,20,30,40", "pixel:600,470,14", "test", "pixel:0,0,9", "text:100,100,A",
                  "key", "key"},
                 {{"KT_KEYS", "snap:" + a.string() + " x pause:5 snap:" + b.string() + " y"}});
  ASSERT_EQ(r.status, 0) << r.err;
  const kttest::Screen first = kttest::readPng(a), second = kttest::readPng(b);
  ASSERT_TRUE(first.ok() && second.ok());
  ASSERT_EQ(first.width, 640);
  ASSERT_EQ(first.height, 480);
  EXPECT_EQ(first.at(10, 20), 4);
  EXPECT_EQ(first.at(30, 40), 4);
  EXPECT_EQ(first.at(31, 40), 0);
  EXPECT_EQ(first.at(600, 470), 14);
  EXPECT_EQ(first.at(0, 0), 0);  // drawn after the first snapshot
  EXPECT_EQ(second.at(0, 0), 9);
  // Only a rough count of lit pixels in the 8 by 8 cell is asked for, so the test does not depend
  // on the exact shape of the letter.
  int glyph = 0;
  for (int y = 100; y < 108; ++y)
    for (int x = 100; x < 108; ++x) glyph += second.at(x, y) == 15;
  EXPECT_GT(glyph, 10);  // the letter in colour 15
}

TEST(Headless, PendingSnapIsWrittenBeforeTheScriptEnds) {
  kttest::TempDir dir;
  auto r = probe({"init", "pixel:5,5,2", "key", "test"}, {{"KT_KEYS", "Esc snap:" + (dir / "end.png").string()}});
  EXPECT_EQ(r.status, 3);
  const kttest::Screen s = kttest::readPng(dir / "end.png");
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.at(5, 5), 2);
}

TEST(Headless, SoundLogRecordsSpeakerAndClockCalls) {
  kttest::TempDir dir;
  const auto log = dir / "sound.log";
  // The log already holds a line, which shows that the program appends to it and does not start it
  // afresh. The key verbs leave no line, while a delay of 0 does.
  kttest::writeFile(log, "earlier\n");
  auto r = probe({"sound:440", "delay:250", "test", "sound:18", "sound:0", "delay:0", "nosound", "key"},
                 {{"KT_SOUND_LOG", log.string()}, {"KT_KEYS", "pause:3 a"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(kttest::readFile(log), "earlier\nsound 440\ndelay 250\nsound 18\nsound 0\ndelay 0\nnosound\n");
}

std::vector<short> readWav(const std::filesystem::path& path, SF_INFO& info) {
  // libsndfile wants the info cleared before a file is opened for reading. A file that cannot be
  // opened gives an empty vector. One short per frame is enough because the file is mono.
  info = {};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return {};
  std::vector<short> s(static_cast<size_t>(info.frames));
  sf_read_short(f, s.data(), info.frames);
  sf_close(f);
  return s;
}

// Frequency from rising zero crossings, interpolated between samples.
double measuredFrequency(const std::vector<short>& s, size_t from, size_t count) {
  double first = -1, last = -1;
  int periods = 0;
  // Starting one past `from` keeps the pair s[i - 1], s[i] inside the range.
  for (size_t i = from + 1; i < from + count; ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      // A step from -100 to 300 crosses zero a quarter of the way, at i - 1 + 0.25. The divisor
      // cannot be 0, since the left sample is below zero and the right one is not.
      const double t = static_cast<double>(i - 1) + static_cast<double>(-s[i - 1]) / (s[i] - s[i - 1]);
      if (first < 0) first = t;
      else ++periods;
      last = t;
    }
  }
  // The first crossing only starts the count, so n + 1 crossings give n periods. Fewer than two
  // crossings give 0.
  return periods ? periods * 48000.0 / (last - first) : 0;
}

TEST(Headless, WavHoldsTheTimelineSampleForSample) {
  kttest::TempDir dir;
  const auto wav = dir / "song.wav";
  auto r = probe({"sound:440", "delay:250", "sound:10", "delay:250", "nosound", "test", "delay:100", "sound:880",
                  "delay:1", "delay:1", "delay:1"},
                 {{"KT_SOUND_WAV", wav.string()}, {"KT_KEYS", "pause:1000 x"}});
  ASSERT_EQ(r.status, 0) << r.err;
  SF_INFO info;
  const std::vector<short> s = readWav(wav, info);
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // 250 + 250 (the 10 Hz request leaves the tone on) + 100 silent + 3 ms; key tests add no sound.
  ASSERT_EQ(s.size(), 12000u + 12000u + 4800u + 144u);
  // The tone is the divisor's pitch (1193181/2711 Hz), not the 440 asked for.
  const double pitch = 1193181.0 / 2711;
  // 24000 samples are the first 500 ms at 48 samples per ms. 1193181/2711 is about 440.126, far
  // enough from 440 for the next line to tell the two apart.
  EXPECT_NEAR(measuredFrequency(s, 0, 24000), pitch, 0.02);
  EXPECT_GT(measuredFrequency(s, 0, 24000) - 440.0, 0.1);
  for (size_t i = 24000; i < 28800; ++i) ASSERT_EQ(s[i], 0) << i;
  int loud = 0;
  for (size_t i = 28800; i < s.size(); ++i) loud += std::abs(s[i]) > 1000;
  EXPECT_GT(loud, 100);

  // Finished as well when the program is ended by the end of its key script.
  r = probe({"sound:1000", "delay:250", "key"}, {{"KT_SOUND_WAV", wav.string()}, {"KT_KEYS", ""}});
  // The file must be complete although the program was stopped in its read. 12000 samples, not the
  // 28944 of the first run, also show that the old file was replaced.
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(readWav(wav, info).size(), 12000u);
}

TEST(Headless, UnusableSettingsEndWithStatus2BeforeAnythingRuns) {
  kttest::TempDir dir;
  const std::string missing = (dir / "no" / "such" / "dir" / "x").string();
  const std::map<std::string, std::string> cases[] = {
      {{"KT_SEED", "abc"}},  {{"KT_SOUND_LOG", missing}}, {{"KT_SOUND_WAV", missing}}, {{"KT_PRINTER", ""}},
      {{"KT_PRINTER", "|"}}, {{"KT_KEYS", "Nonsense"}},   {{"KT_FAULT", "bogus"}},
  };
  // Each case holds a single bad setting, so env.begin() names it in a failure. The empty output
  // shows that no verb ran, and the complaint must be exactly one line.
  for (const auto& env : cases) {
    auto r = probe({"echo:ran"}, env);
    EXPECT_EQ(r.status, 2) << env.begin()->first;
    EXPECT_EQ(r.out, "") << env.begin()->first;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  RunOptions o;
  o.headless = false;
  o.env = {{"KT_KEYS", "Enter"}};
  o.args = {"echo:ran"};
  auto r = kttest::run(kttest::programPath("tests/platform/platform_probe").string(), o);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("needs KT_HEADLESS=1"), std::string::npos) << r.err;

  // Characters are counted from 1: "Enter" takes 1 to 5 and the blank 6, so "Bogus" starts at 7.
  r = probe({"echo:ran"}, {{"KT_KEYS", "Enter Bogus"}});
  EXPECT_NE(r.err.find("\"Bogus\" at character 7"), std::string::npos) << r.err;
}

TEST(Headless, DrawingBeforeInitGraphEndsWithStatus1) {
  for (const char* op : {"pixel:1,1,1", "getpixel:1,1", "color:3", "bar:0,0,5,5", "text:0,0,x"}) {
    // The error line goes to standard output, and the missing "after" shows that the program
    // stopped at the drawing verb.
    auto r = probe({"echo:before", op, "echo:after"}, {{"KT_KEYS", ""}});
    EXPECT_EQ(r.status, 1) << op;
    EXPECT_EQ(r.out, "before\nBGI Error: Graphics not initialized (use InitGraph)\n") << op;
  }
  auto r = probe({"init", "getpixel:1,1"}, {{"KT_KEYS", ""}});
  EXPECT_EQ(r.out, "graph 9\npixel 0\n");
  EXPECT_EQ(r.status, 0);
}

TEST(WindowMode, InitGraphWithoutADisplayFailsAndSaysWhy) {
  kttest::RunOptions o;
  o.headless = false;
  // With both variables empty no display can be reached. The failed init does not end the program,
  // as "after" shows; only the drawing that follows does.
  o.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}};
  o.args = {"init", "echo:after", "pixel:1,1,1", "echo:never"};
  auto r = kttest::run(kttest::programPath("tests/platform/platform_probe").string(), o);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "graph -2\nafter\nBGI Error: Graphics not initialized (use InitGraph)\n");
  EXPECT_NE(r.err.find("InitGraph: "), std::string::npos) << r.err;
}

TEST(Headless, SeedAndCommandLine) {
  auto a = probe({"random:1000,8", "random:1000,8"}, {{"KT_SEED", "42"}, {"KT_KEYS", ""}});
  auto b = probe({"random:1000,8"}, {{"KT_SEED", "43"}, {"KT_KEYS", ""}});
  ASSERT_EQ(a.status, 0);
  // The newline is kept, so `first` is a whole output line and can be doubled for the comparison.
  const std::string first = a.out.substr(0, a.out.find('\n') + 1);
  EXPECT_EQ(a.out, first + first);  // every seeding takes the same number
  EXPECT_NE(b.out, first);
  auto p = probe({"params", "with space"}, {{"KT_KEYS", ""}});
  EXPECT_EQ(p.out, "params 2\nparam params\nparam with space\n");
}

}  // namespace
