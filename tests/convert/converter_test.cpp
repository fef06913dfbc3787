// ktsuite-convert as a user runs it: its WAV against the player's own
// recording, a melody imported against the same melody typed in the editor,
// the 600-note limit and --track, and every bad input: one line naming the
// file and the reason, status 2, the output as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>

#include "converter_run.h"

namespace {

using namespace convertrun;

// The converter's WAV is the player's KT_SOUND_WAV recording, byte for byte.
TEST(Converter, WavIsWhatThePlayerRecords) {
  std::string edges;  // silent and lowest, highest, 0 ms, negative (the player's 65535 and 65526), trailing bytes
  for (const auto& [hz, ms] : std::vector<std::pair<int, int>>{
           {10, 7}, {18, 3}, {19, 40}, {8570, 25}, {440, 0}, {1000, -10}, {-200, 5}, {523, 333}})
    edges += record(hz, ms);
  edges += "xyz";
  // The player takes the bare name, the converter the whole file name: DEMO and KTDEMO.SND are the
  // same melody.
  for (const auto& [name, melody] : std::map<std::string, std::string>{{"DEMO", demo()}, {"EDGES", edges}}) {
    SCOPED_TRACE(name);
    kttest::TempDir dir;
    kttest::writeFile(dir / ("KT" + name + ".SND"), melody);
    kttest::RunOptions o;
    o.args = {name};
    o.cwd = dir.path();
    o.env = {{"KT_SOUND_WAV", (dir / "player.wav").string()}};
    const kttest::RunResult played = kttest::run("tuneplay", o);
    ASSERT_EQ(played.status, 0) << played.err;
    const kttest::RunResult r = convert(dir.path(), {"KT" + name + ".SND", "out.wav"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string got = kttest::readFile(dir / "out.wav"), want = kttest::readFile(dir / "player.wav");
    // A plain WAV header is 44 bytes, so anything longer holds sound. Without this, two recordings
    // with no samples would pass as equal.
    ASSERT_GT(want.size(), 44u);
    // Compared as a bool, so that a failure prints the two sizes and not the binary contents.
    EXPECT_TRUE(got == want) << "the converter's WAV (" << got.size() << " bytes) is not the player's (" << want.size()
                             << " bytes)";
  }
}

// A ringtone made into a melody is the melody typed in the editor with +20
// and +1 steps from the default note, and saved there.
TEST(Converter, AnImportedMelodyIsTheOneTypedInTheEditor) {
  kttest::TempDir dir;
  // 8a4 = 440 Hz for 250 ms, 8p = 250 ms, e5 = 659 Hz for 500 ms, 2c#7 = 2217 Hz for 1000 ms.
  kttest::writeFile(dir / "tune.txt", "tune:d=4,o=4,b=120:8a,8p,e5,2c#7\n");
  const kttest::RunResult r = convert(dir.path(), {"tune.txt", "KTTUNE.SND"});
  ASSERT_EQ(r.status, 0) << r.err;
  kttest::RunOptions o;
  o.args = {"TYPED"};
  o.cwd = dir.path();
  // The counts start from a new note of 10 Hz and 0 ms: Up adds 20 and F1 adds 1, so F Up*21 F1*10
  // gives 10 + 420 + 10 = 440 Hz, and D Up*12 F1*10 gives 240 + 10 = 250 ms.
  o.env = {{"KT_KEYS",
            "F Up*21 F1*10 D Up*12 F1*10 Right "  // 440 Hz, 250 ms
            "D Up*12 F1*10 Right "                // the rest: 10 Hz, 250 ms
            "F Up*32 F1*9 D Up*25 Right "         // 659 Hz, 500 ms
            "F Up*110 F1*3 D Up*50 "              // 2213 Hz, 1000 ms
            "Q Esc"}};
  const kttest::RunResult typed = kttest::run("tunedit", o);
  ASSERT_EQ(typed.status, 0) << typed.err;
  const std::string want = kttest::readFile(dir / "KTTYPED.SND");
  // Four notes of 8 bytes. The offsets below count on this size.
  ASSERT_EQ(want.size(), 32u);
  // The editor reached 2213 Hz; c#7 is 2217 Hz, four +1 steps on, none of them on a multiple of 20.
  std::string imported = kttest::readFile(dir / "KTTUNE.SND");
  ASSERT_EQ(imported.size(), 32u);
  // Byte 24 is where the fourth record starts, and its first two bytes are the frequency. They are
  // checked on their own against 2217 Hz, then replaced by the typed 2213 Hz, so that the
  // comparison after it covers every other byte, the fourth note's last two words included.
  EXPECT_EQ(imported.substr(24, 2), record(2217, 0).substr(0, 2));
  imported.replace(24, 2, want.substr(24, 2));
  EXPECT_TRUE(imported == want) << "the imported melody is not the typed one";
}

TEST(Converter, AMidiFileOfMoreThan600NotesKeepsTheFirst600AndSaysSo) {
  kttest::TempDir dir;
  Track t;
  // Each note starts where the one before ends, and i % 12 gives neighbours different keys, so no
  // two notes in a row are the same tone.
  for (int i = 0; i < 700; ++i) t.on(0, 60 + i % 12).off(10, 60 + i % 12);
  kttest::writeFile(dir / "long.mid", text(midibytes::file(0, 500, {t.end(0)})));
  const kttest::RunResult r = convert(dir.path(), {"long.mid", "KTLONG.SND"});
  // Dropped notes are a notice and not a failure: the line goes to the error stream, but the
  // status is 0 and the melody is written.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "ktsuite-convert: long.mid: 600 notes kept, 100 dropped (a melody has 600)\n");
  EXPECT_EQ(kttest::readFile(dir / "KTLONG.SND").size(), 600u * 8);
}

TEST(Converter, TrackTakesOneTrackOfMany) {
  kttest::TempDir dir;
  // With 500 ticks to a quarter note and MIDI's default tempo of 500000 microseconds, one tick is
  // 1 ms. Key 81 is 880 Hz for 100 ms and key 69 is 440 Hz for 40 ms, both from time 0.
  kttest::writeFile(
      dir / "two.mid",
      text(midibytes::file(1, 500, {Track().on(0, 81).off(100, 81).end(0), Track().on(0, 69).off(40, 69).end(0)})));
  ASSERT_EQ(convert(dir.path(), {"two.mid", "KTALL.SND"}).status, 0);
  ASSERT_EQ(convert(dir.path(), {"--track", "2", "two.mid", "KTTWO.SND"}).status, 0);
  // The tracks overlap and a melody has one voice: the higher note sounds for its whole 100 ms and
  // the lower one leaves no record. The last two words fit 440 less a twentieth of the value: 880
  // Hz gives 440 - 44 = 396, and 100 ms gives 440 - 5 = 435.
  EXPECT_EQ(kttest::readFile(dir / "KTALL.SND"), record(880, 100, 396, 435));
  EXPECT_EQ(kttest::readFile(dir / "KTTWO.SND"), record(440, 40, 418, 438));
}

// One bad call of the converter. The last of args is taken as the output's name by the test that
// runs these.
struct Bad {
  const char* what;
  std::vector<std::string> args;
  std::map<std::string, std::string> files;  // put in the folder first
  std::string says;                          // in the one line, after the file's name
  uintmax_t bigMidi = 0;                     // when not 0: big.mid, a MIDI file grown to this many bytes
};

std::vector<Bad> badInputs() {
  const midibytes::Bytes good = midibytes::file(0, 500, {Track().on(0, 69).off(100, 69).end(0)});
  const std::string ok = text(good);
  return {
      {"not a MIDI file", {"song.mid", "KTOUT.SND"}, {{"song.mid", "RIFF....WAVEfmt "}}, "song.mid: not a MIDI file"},
      {"a damaged one",
       {"song.mid", "KTOUT.SND"},
       {{"song.mid", text(midibytes::file(0, 500, {Track().at(0, {69, 100}).end(0)}))}},
       "song.mid: a damaged MIDI file"},
      {"a truncated one",
       {"song.mid", "KTOUT.SND"},
       {{"song.mid", ok.substr(0, ok.size() - 5)}},
       "song.mid: a truncated MIDI file"},
      {"a file with no notes",
       {"song.mid", "KTOUT.SND"},
       {{"song.mid", text(midibytes::file(2, 500, {Track().end(0)}))}},
       "song.mid: no notes to keep: the file has no notes"},
      {"a file with drums only",
       {"song.mid", "KTOUT.SND"},
       {{"song.mid", text(midibytes::file(0, 500, {Track().on(0, 38, 9).off(100, 38, 9).end(0)}))}},
       "song.mid: no notes to keep: the file has only percussion"},
      {"ringtone text with pauses only",
       {"ring.txt", "KTOUT.SND"},
       {{"ring.txt", "ring:d=4:p,p"}},
       "ring.txt: no notes to keep: the ringtone has only pauses"},
      {"a file of 50 MB", {"big.mid", "KTOUT.SND"}, {}, "big.mid: larger than 16777216 bytes", 50u << 20},
      {"a tempo of 0",
       {"song.mid", "KTOUT.SND"},
       {{"song.mid", text(midibytes::file(0, 500, {Track().tempo(0, 0).end(0)}))}},
       "song.mid: a damaged MIDI file"},
      {"a ringtone with a syntax error",
       {"ring.txt", "KTOUT.SND"},
       {{"ring.txt", "ring:d=4,o=5,b=63:8c6,8x,4e6"}},
       "ring.txt: note 2 (\"8x\"): not a note"},
      {"a missing input", {"none.mid", "KTOUT.SND"}, {}, "none.mid: No such file or directory"},
      {"a folder for an input", {"sub.mid", "KTOUT.SND"}, {}, "sub.mid: Is a directory"},
      {"no track of that number", {"--track", "3", "song.mid", "KTOUT.SND"}, {{"song.mid", ok}}, "no track 3"},
      {"a melody to a melody",
       {"KTA.SND", "KTOUT.SND"},
       {{"KTA.SND", record(440, 10)}},
       "KTOUT.SND: a melody converts"},
      {"a WAV file as the input", {"song.wav", "KTOUT.SND"}, {{"song.wav", ok}}, "song.wav: a WAV file"},
      {"a melody without -t", {"KTA.SND"}, {{"KTA.SND", record(440, 10)}}, "KTA.SND: a melody converts to"},
      {"an unknown kind", {"song.ogg", "KTOUT.SND"}, {{"song.ogg", ok}}, "song.ogg: not a melody"},
      {"--track on ringtone text",
       {"--track", "1", "ring.txt", "KTOUT.SND"},
       {{"ring.txt", "r:d=4:c"}},
       "--track is for"},
      {"--track 0", {"--track", "0", "song.mid", "KTOUT.SND"}, {{"song.mid", ok}}, "--track takes a track number"},
      {"--track without its number", {"song.mid", "--track"}, {{"song.mid", ok}}, "--track needs a value"},
      {"no name at all", {"--trim"}, {}, "usage: ktsuite-convert"},
      {"an unknown option", {"--fast", "song.mid", "KTOUT.SND"}, {{"song.mid", ok}}, "unknown option \"--fast\""},
  };
}

TEST(Converter, BadInputGivesOneLineStatus2AndLeavesTheOutputAsItWas) {
  for (const Bad& c : badInputs()) {
    // Each case runs twice: with no output there, none may appear, and with one there, it must
    // keep its bytes.
    for (const bool outputThere : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (outputThere ? ", over an output" : ""));
      kttest::TempDir dir;
      for (const auto& [name, bytes] : c.files) kttest::writeFile(dir / name, bytes);
      if (c.bigMidi) {
        kttest::writeFile(dir / "big.mid", text(midibytes::file(0, 500, {Track().end(0)})));
        // Growing the file keeps its valid header and fills the rest with zeros, so its size is
        // what gets it refused, not its first bytes. 50u << 20 is 52428800 bytes against a limit
        // of 16777216.
        fs::resize_file(dir / "big.mid", c.bigMidi);
      }
      // Made for every case, though only one names it. It has to be there before the snapshot, or
      // it would count as a change.
      fs::create_directory(dir / "sub.mid");
      // Where the call names no output, this is another argument: a file called --track, or
      // song.mid itself, which is then overwritten below. Those calls are refused for their
      // arguments, so the contents don't matter.
      const std::string out = c.args.back();
      if (outputThere) kttest::writeFile(dir / out, "the user's own file");
      // Taken after the last step of the set-up, so any difference later is the converter's doing.
      const auto before = filesIn(dir.path());
      const kttest::RunResult r = convert(dir.path(), c.args);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_TRUE(r.err.starts_with("ktsuite-convert: ")) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      EXPECT_TRUE(filesIn(dir.path()) == before) << "the folder changed";
    }
  }
}

// An output that can't be written: status 1, one line, the earlier file whole
// and no temporary left; KT_FAULT fails the steps of writing it.
TEST(Converter, AFailedWriteLeavesTheEarlierFile) {
  const midibytes::Bytes midi = midibytes::file(0, 500, {Track().on(0, 69).off(100, 69).end(0)});
  // Each case is a conversion and the step of its writing that fails. Between them they write a
  // WAV, a MIDI file and a melody.
  const struct {
    std::vector<std::string> args;
    std::string fault;
  } cases[] = {
      {{"KTDEMO.SND", "out.wav"}, "create"}, {{"KTDEMO.SND", "out.wav"}, "record:40"},  // midway through the sound
      {{"KTDEMO.SND", "out.wav"}, "commit"}, {{"KTDEMO.SND", "out.mid"}, "record:1"},
      {{"KTDEMO.SND", "out.mid"}, "commit"}, {{"song.mid", "KTOUT.SND"}, "create"},
      {{"song.mid", "KTOUT.SND"}, "commit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back() + " with " + c.fault);
    kttest::TempDir dir;
    kttest::writeFile(dir / "KTDEMO.SND", demo());
    kttest::writeFile(dir / "song.mid", text(midi));
    // Always over an earlier file, as its survival is the point of the test.
    kttest::writeFile(dir / c.args.back(), "the user's own file");
    const auto before = filesIn(dir.path());
    const kttest::RunResult r = convert(dir.path(), c.args, {{"KT_FAULT", c.fault}});
    // 1 tells a failed write from bad input, which gives 2.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Shows that the step failed because of KT_FAULT. Some other failure could also give status 1
    // and one line.
    EXPECT_NE(r.err.find("injected fault"), std::string::npos) << r.err;
    EXPECT_TRUE(filesIn(dir.path()) == before) << "the folder changed";
  }
}

}  // namespace
