// The converter's command line in the forms people use: no output name, -t,
// - for standard input and output (a terminal refused for what is binary),
// several inputs into a folder, a MIDI file or ringtone straight to WAV,
// MIDI or text, and the import options end to end. Each form's output is
// held to the one the plain two-name form makes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "converter_run.h"

namespace {

using namespace convertrun;

const std::string kSong =
    text(midibytes::file(0, 500, {Track().on(0, 69).off(250, 69).on(50, 76).off(400, 76).end(0)}));
const std::string kRing = "tune:d=8,o=5,b=140:c6,p,4e6.,g#";

// What the plain form makes of a file: its output's bytes.
std::string madeBy(const std::string& in, const std::string& bytes, const std::string& out,
                   std::vector<std::string> options = {}) {
  kttest::TempDir dir;
  kttest::writeFile(dir / in, bytes);
  options.push_back(in);
  options.push_back(out);
  const kttest::RunResult r = convert(dir.path(), options);
  EXPECT_EQ(r.status, 0) << in << " -> " << out << ": " << r.err;
  return fs::exists(dir / out) ? kttest::readFile(dir / out) : "";
}

TEST(ConverterForms, WithoutAnOutputNameTheOutputIsNamedAfterTheInput) {
  const struct {
    std::vector<std::string> args;
    std::string made;   // in the current folder
    std::string plain;  // the same by the plain form: the output's name
  } cases[] = {
      {{"in/song.mid"}, "KTSONG.SND", "KTSONG.SND"},
      {{"in/tune.txt"}, "KTTUNE.SND", "KTTUNE.SND"},
      {{"in/KTDEMO.SND", "-t", "wav"}, "DEMO.wav", "demo.wav"},
      {{"-t", "mid", "in/KTDEMO.SND"}, "DEMO.mid", "demo.mid"},
      {{"-t", "txt", "in/KTDEMO.SND"}, "DEMO.txt", "demo.txt"},
      {{"in/song.mid", "-t", "wav"}, "song.wav", "x.wav"},
      {{"-t", "snd", "in/tune.txt"}, "KTTUNE.SND", "KTTUNE.SND"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    kttest::TempDir dir;
    fs::create_directory(dir / "in");
    kttest::writeFile(dir / "in" / "song.mid", kSong);
    kttest::writeFile(dir / "in" / "tune.txt", kRing);
    kttest::writeFile(dir / "in" / "KTDEMO.SND", demo());
    const kttest::RunResult r = convert(dir.path(), c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string in = c.args[c.args[0] == "-t" ? 2 : 0];
    const std::string source = fs::path(in).filename().string();
    const std::string bytes = kttest::readFile(dir / in);
    EXPECT_EQ(kttest::readFile(dir / c.made), madeBy(source, bytes, c.plain));
    EXPECT_EQ(filesIn(dir.path()).size(), 2u) << "more than the one output beside in/";
  }
}

TEST(ConverterForms, TMakesTheFormatWhateverTheName) {
  kttest::TempDir dir;
  kttest::writeFile(dir / "KTDEMO.SND", demo());
  ASSERT_EQ(convert(dir.path(), {"-t", "mid", "KTDEMO.SND", "demo.bin"}).status, 0);
  EXPECT_EQ(kttest::readFile(dir / "demo.bin"), madeBy("KTDEMO.SND", demo(), "DEMO.mid"));
}

// A MIDI file or ringtone text to WAV, MIDI or text in one step is the two
// steps through the melody, byte for byte.
TEST(ConverterForms, AnImportGoesOnToAnyFormatInOneStep) {
  const struct {
    std::string in, bytes, melody;  // the melody of the first step is named after the input
  } inputs[] = {{"song.mid", kSong, "KTSONG.SND"}, {"tune.txt", kRing, "KTTUNE.SND"}};
  for (const auto& c : inputs) {
    const std::string melody = madeBy(c.in, c.bytes, c.melody);
    ASSERT_FALSE(melody.empty());
    for (const std::string out : {"out.wav", "out.mid", "out.txt"}) {
      SCOPED_TRACE(c.in + " -> " + out);
      const std::string oneStep = madeBy(c.in, c.bytes, out), twoSteps = madeBy(c.melody, melody, out);
      ASSERT_FALSE(oneStep.empty());
      EXPECT_TRUE(oneStep == twoSteps) << oneStep.size() << " bytes against " << twoSteps.size();
    }
  }
}

TEST(ConverterForms, StandardInputAndOutputAreTheFilesDash) {
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string plainIn, plainOut;  // the plain form that makes the same
    std::string bytes;
  } cases[] = {
      {{"-", "KTX.SND"}, kSong, "song.mid", "KTX.SND", kSong},
      {{"-", "KTX.SND"}, kRing, "tune.txt", "KTX.SND", kRing},
      {{"-t", "mid", "-", "DEMO.mid"}, demo(), "KTDEMO.SND", "DEMO.mid", demo()},  // named after the output
      {{"KTDEMO.SND", "-t", "wav", "-"}, "", "KTDEMO.SND", "x.wav", demo()},
      {{"KTDEMO.SND", "-t", "txt", "-"}, "", "KTDEMO.SND", "x.txt", demo()},
      {{"song.mid", "-t", "snd", "-"}, "", "song.mid", "KTX.SND", kSong},
      {{"-t", "wav", "-", "-"}, kSong, "song.mid", "x.wav", kSong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args.back());
    kttest::TempDir dir;
    kttest::writeFile(dir / "KTDEMO.SND", demo());
    kttest::writeFile(dir / "song.mid", kSong);
    const auto before = filesIn(dir.path());
    const kttest::RunResult r = convert(dir.path(), c.args, {}, c.input);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string want = madeBy(c.plainIn, c.bytes, c.plainOut);
    if (c.args.back() == "-") {
      EXPECT_TRUE(r.out == want) << r.out.size() << " bytes on standard output, " << want.size() << " wanted";
      EXPECT_TRUE(filesIn(dir.path()) == before) << "a file was written";
    } else {
      EXPECT_EQ(kttest::readFile(dir / c.args.back()), want);
    }
  }
}

// Run in a terminal (script(1) gives the converter one), standard output
// takes text, and refuses what a terminal would show as garbage.
TEST(ConverterForms, ATerminalTakesNoBinaryOnStandardOutput) {
  kttest::TempDir dir;
  kttest::writeFile(dir / "KTDEMO.SND", demo());
  const std::string converter = kttest::programPath("ktsuite-convert").string();
  for (const auto& [format, ok] :
       std::vector<std::pair<std::string, bool>>{{"wav", false}, {"mid", false}, {"snd", false}, {"txt", true}}) {
    SCOPED_TRACE(format);
    kttest::RunOptions o;
    o.args = {"-qec", converter + " -t " + format + " KTDEMO.SND -", "/dev/null"};
    o.cwd = dir.path();
    const kttest::RunResult r = kttest::run("/usr/bin/script", o);
    if (ok) {
      EXPECT_EQ(r.status, 0) << r.out;
      EXPECT_EQ(r.out.substr(0, 8), "DEMO:d=3") << r.out;
    } else {
      EXPECT_EQ(r.status, 2) << r.out;
      EXPECT_NE(r.out.find("standard output is a terminal"), std::string::npos) << r.out;
      EXPECT_LT(r.out.size(), 200u) << r.out;
    }
  }
}

TEST(ConverterForms, SeveralInputsGoIntoAFolderAndAFailureStopsNoOther) {
  for (const bool lastName : {false, true}) {
    SCOPED_TRACE(lastName ? "the folder last" : "-o DIR");
    kttest::TempDir dir;
    fs::create_directory(dir / "out");
    kttest::writeFile(dir / "song.mid", kSong);
    kttest::writeFile(dir / "tune.txt", kRing);
    kttest::writeFile(dir / "bad.mid", "MThd");
    std::vector<std::string> args = {"song.mid", "bad.mid", "missing.txt", "tune.txt"};
    if (lastName) {
      args.push_back("out");
    } else {
      args.insert(args.begin(), {"-o", "out"});
    }
    const kttest::RunResult r = convert(dir.path(), args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_NE(r.err.find("bad.mid: a truncated MIDI file"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("missing.txt: No such file"), std::string::npos) << r.err;
    const auto made = filesIn(dir / "out");
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(kttest::readFile(dir / "out" / "KTSONG.SND"), madeBy("song.mid", kSong, "KTSONG.SND"));
    EXPECT_EQ(kttest::readFile(dir / "out" / "KTTUNE.SND"), madeBy("tune.txt", kRing, "KTTUNE.SND"));
  }
  // Melodies need the format; two inputs that would make one name make it once.
  kttest::TempDir dir;
  kttest::writeFile(dir / "KTA.SND", record(440, 100));
  kttest::writeFile(dir / "a.mid", kSong);
  kttest::writeFile(dir / "a.txt", kRing);
  const kttest::RunResult r = convert(dir.path(), {"-t", "wav", "KTA.SND", "a.mid", "a.txt", "."});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "ktsuite-convert: ./a.wav: made from another input already\n");
  // Each WAV as a run of its own makes it: the speaker begins afresh for each.
  EXPECT_TRUE(kttest::readFile(dir / "A.wav") == madeBy("KTA.SND", record(440, 100), "x.wav"));
  EXPECT_TRUE(kttest::readFile(dir / "a.wav") == madeBy("a.mid", kSong, "x.wav"));
}

// Each option of the import reaches it (their effects in detail are the
// reader's tests').
TEST(ConverterForms, TheImportOptions) {
  const std::string two = text(midibytes::file(
      1, 500, {Track().on(1000, 69).off(500, 69).end(0), Track().on(1000, 76, 2).off(250, 76, 2).end(0)}));
  const std::string rings = "one:d=4,o=5,b=120:c\ntwo:d=4,o=5,b=120:d\n";
  const struct {
    std::vector<std::string> options;
    std::string in, bytes;
    std::string first;  // the first record made
  } cases[] = {
      {{}, "two.mid", two, record(10, 1000, 440, 390)},
      {{"--trim"}, "two.mid", two, record(659, 250, 408, 428)},
      {{"--trim", "--track", "1"}, "two.mid", two, record(440, 500, 418, 415)},
      {{"--trim", "--channel=1"}, "two.mid", two, record(440, 500, 418, 415)},
      {{"--start", "0:01.25"}, "two.mid", two, record(440, 250, 418, 428)},
      {{"--trim", "--transpose", "-12"}, "two.mid", two, record(330, 250, 424, 428)},
      {{"--tempo", "2"}, "two.mid", two, record(10, 500, 440, 415)},
      {{}, "two.txt", rings, record(523, 500, 414, 415)},
      {{"--index", "2"}, "two.txt", rings, record(587, 500, 411, 415)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options.empty() ? c.in : c.options[0] + " " + c.in);
    const std::string made = madeBy(c.in, c.bytes, "KTX.SND", c.options);
    EXPECT_EQ(made.substr(0, 8), c.first);
  }
}

}  // namespace
