// MIDI files read as a synthesizer plays them: a key struck again, bends
// during notes and their range, controllers that end notes, running status
// past meta and system exclusive events, files of independent patterns,
// files with nothing to keep; the import's options; and a long file read for
// the 600 notes a melody keeps, the rest counted.
#include <gtest/gtest.h>

#include "melody/midi_file.h"
#include "melody/note_list.h"
#include "melody/ringtone.h"
#include "midi_bytes.h"
#include "sound_print.h"
#include "support/note_records.h"

namespace {

using melody::NoteList;
using midibytes::Track;

// Builds small MIDI files in memory and compares the pitches and lengths read from them with lists
// worked out by hand. Track collects the events, song() or midibytes::file() wraps them in chunks,
// readMidi() turns the bytes into sounds, and expectSounds() or a test's own loop compares. With
// song() the deltas of an event chain can be read directly as the milliseconds of the expected
// list. A sound of 0 Hz is a rest, and where notes overlap the highest is the one expected.
// Ringtone options and clock times are checked with the same kind of table.
constexpr int kC4 = 60, kD4 = 62, kG4 = 67, kA4 = 69, kC5 = 72, kE5 = 76;

// One track at 500 ticks a quarter and 120 beats a minute: one tick is one ms.
std::vector<uint8_t> song(const Track& t) { return midibytes::file(0, 500, {t}); }

// Holds its file by value, since each table entry is built from the temporary that song() returns.
struct Case {
  const char* what;
  std::vector<uint8_t> file;
  NoteList sounds;
};

// Reads each file with the same options and compares the sounds exactly. The checks are EXPECT and
// not ASSERT, so a failing case does not hide the ones after it.
void expectSounds(const std::vector<Case>& cases, const melody::ImportOptions& options = {}) {
  for (const Case& c : cases) {
    const melody::MidiMelody m = melody::readMidi(c.file, options);
    EXPECT_TRUE(m.ok) << c.what << ": " << m.error;
    EXPECT_EQ(m.sounds, c.sounds) << c.what;
  }
}

// A note-off in the very tick a key is struck again goes to the earlier note, and a second one in
// that tick ends the new note. Strikes at 0 and 480 with note-offs at 480 and 960 give two tones
// of 480 ms; were the first note-off given to the new note, the second tone would be lost. A
// note-off in a later tick ends the note that now sounds, so one more finds nothing, and the time
// left to the end of the track is a rest.
TEST(SynthImport, AKeyStruckAgainSoundsAgain) {
  expectSounds({
      {"struck again at its note's end, the note-on first (as sequencers write a repeated note)",
       song(Track().on(0, kG4).on(480, kG4).off(0, kG4).off(480, kG4).end(0)),
       {{392, 480}, {392, 480}}},
      {"struck again at its note's end, the note-off first",
       song(Track().on(0, kG4).off(480, kG4).on(0, kG4).off(480, kG4).end(0)),
       {{392, 480}, {392, 480}}},
      {"struck again while it sounds: a new note, and the second note-off finds none",
       song(Track().on(0, kA4).on(100, kA4).off(100, kA4).off(100, kA4).end(0)),
       {{440, 100}, {440, 100}, {0, 100}}},
      {"struck again and ended in one tick: the earlier note ends, the new one is not heard",
       song(Track().on(0, kA4).on(100, kA4).off(0, kA4).off(0, kA4).end(100)),
       {{440, 100}, {0, 100}}},
      {"a note that ends in the tick it begins is not heard",
       song(Track().on(0, kA4).on(100, kE5).off(0, kE5).off(100, kA4).end(0)),
       {{440, 200}}},
      {"the same key on another channel: a new note, which the first one's end leaves sounding",
       song(Track().on(0, kA4).on(100, kA4, 1).off(100, kA4).off(100, kA4, 1).end(0)),
       {{440, 100}, {440, 200}}},
  });
}

// The bend range is two semitones until bendRange() changes it, so 12288, which is 4096 above the
// centre, is one semitone: 440 to 466 Hz. The top value 16383 gives almost two, 494 Hz. With a
// range of 12, 12971 lifts A4 by 4779 / 8192 * 12, or 7 semitones, to 659 Hz, past the C5 that was
// highest. In the folding case the record begun at 100 ms takes the pitch of the bend at 105 ms,
// and the bend at 110 ms starts the next record.
TEST(SynthImport, BendsMoveTheNotesThatSound) {
  // Declared as a Track and not a reference, because the chained calls return a reference to the
  // temporary, which is gone after this statement.
  Track smooth = Track().on(0, kA4);
  // The last step is 8192 + 4100, a hair over one semitone, which rounds to the 466 Hz checked
  // below.
  for (int i = 1; i <= 100; ++i) smooth.bend(1, 8192 + 41 * i);  // up a semitone in 100 ms, a step a ms
  const melody::MidiMelody glide = melody::readMidi(song(smooth.off(100, kA4).end(0)), 0);
  ASSERT_TRUE(glide.ok) << glide.error;
  EXPECT_LE(glide.sounds.size(), 12u) << "a record a ms would fill the melody";
  EXPECT_GE(glide.sounds.size(), 8u) << "the glide is heard in steps of about 10 ms";
  EXPECT_EQ(glide.sounds.back().hz, 466);
  // Folding bends together must not lose time: 100 ms of bends and 100 ms held make 200 ms,
  // however the records fall.
  int64_t ms = 0;
  for (const melody::Sound& s : glide.sounds) ms += s.ms;
  EXPECT_EQ(ms, 200);
  expectSounds({
      {"a bend during the note: a new record from the bend",
       song(Track().on(0, kA4).bend(500, 12288).off(500, kA4).end(0)),
       {{440, 500}, {466, 500}}},
      {"a bend later in the tick of the note-on",
       song(Track().on(0, kA4).bend(0, 12288).off(1000, kA4).end(0)),
       {{466, 1000}}},
      {"bends within 10 ms of the last split are folded into it, the 10th ms on is a split",
       song(Track().on(0, kA4).bend(100, 12288).bend(5, 16383).bend(5, 8192).off(90, kA4).end(0)),
       {{440, 100}, {494, 10}, {440, 90}}},
      {"a bend of a note under the highest is not heard",
       song(Track().on(0, kE5).on(0, kA4, 1).bend(500, 12288, 1).off(500, kA4, 1).off(0, kE5).end(0)),
       {{659, 1000}}},
      {"a bend that lifts a lower note above the highest",
       song(Track()
                .bendRange(0, 12, 1)
                .on(0, kC5)
                .on(0, kA4, 1)
                .bend(500, 12971, 1)
                .off(500, kA4, 1)
                .off(0, kC5)
                .end(0)),
       {{523, 500}, {659, 500}}},
      {"the bend range changed while the note sounds",
       song(Track().bend(0, 12288).on(0, kA4).bendRange(500, 4).off(500, kA4).end(0)),
       {{466, 500}, {494, 500}}},
      {"reset all controllers: no bend",
       song(Track().bend(0, 12288).on(0, kA4).control(500, 121, 0).off(500, kA4).end(0)),
       {{466, 500}, {440, 500}}},
      {"all notes off",
       song(Track().on(0, kA4).on(0, kE5).control(300, 123, 0).off(200, kA4).end(0)),
       {{659, 300}, {0, 200}}},
  });
}

// Events such as {kA4, 0} carry no status byte and are read under the last channel status, 0x90,
// where velocity 0 makes a note-on a note-off. A reader that forgot the status at 0xFF or 0xF0
// could not place these bare bytes. The key names must be constexpr for this, since a brace list
// of uint8_t refuses an int that is not a constant.
TEST(SynthImport, RunningStatusGoesOnPastMetaAndSystemExclusiveEvents) {
  expectSounds({
      {"past a meta event",
       song(Track().on(0, kA4).at(0, {0xFF, 0x01, 3, 'a', 'b', 'c'}).at(100, {kA4, 0}).end(0)),
       {{440, 100}}},
      {"past a system exclusive event: a scale goes on",
       song(Track()
                .on(0, kC4)
                .at(0, {0xF0, 3, 0x7E, 0x7F, 0xF7})
                .at(100, {kC4, 0})
                .at(0, {kD4, 100})
                .at(100, {kD4, 0})
                .end(0)),
       {{262, 100}, {294, 100}}},
  });
}

// At 1000000 microseconds a quarter the first pattern's tick is 2 ms, so its 100 ticks last 200
// ms. The second sets no tempo, and its 200 ticks at the default tempo last 200 ms too; a tempo
// carried over from the first would make them 400.
TEST(SynthImport, AFileOfPatternsGivesOneAndSaysSo) {
  const std::vector<uint8_t> patterns = midibytes::file(
      2, 500, {Track().tempo(0, 1000000).on(0, kA4).off(100, kA4).end(0), Track().on(0, kE5).off(200, kE5).end(0)});
  // With 0 no pattern is chosen, so the first is taken and the notice says so. Choosing 2, counted
  // from one, leaves the notice empty.
  const melody::MidiMelody first = melody::readMidi(patterns, 0);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.sounds, (NoteList{{440, 200}})) << "the first pattern, at its own tempo";
  EXPECT_NE(first.notice.find("format 2 (2 independent patterns): the first is taken"), std::string::npos)
      << first.notice;
  const melody::MidiMelody second = melody::readMidi(patterns, 2);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(second.sounds, (NoteList{{659, 200}})) << "the second, without the first one's tempo";
  EXPECT_EQ(second.notice, "");
}

// The error must say what left nothing to keep: the file itself, the chosen track, the chosen
// channel or the start time. The options count tracks and channels from 1, while the event bytes
// count channels from 0, so the drums written on 9 are channel 10.
TEST(SynthImport, AFileWithNoToneToKeepIsRefused) {
  const Track drums = Track().on(0, 38, 9).off(100, 38, 9).end(0);
  const Track tune = Track().on(0, kA4).off(100, kA4).end(0);
  struct Refused {
    std::vector<uint8_t> file;
    melody::ImportOptions options;
    const char* why;
  };
  melody::ImportOptions track2, channel3, late;
  track2.track = 2;
  channel3.channel = 3;
  // The tune ends at 100 ms, so a start at 500 ms leaves no tone.
  late.startMs = 500;
  const Refused cases[] = {
      {song(drums), {}, "no notes to keep: the file has only percussion"},
      {song(Track().end(1000)), {}, "no notes to keep: the file has no notes"},
      {midibytes::file(1, 500, {tune, drums}), track2, "no notes to keep: track 2 has only percussion"},
      {song(tune), channel3, "no notes to keep: channel 3 has no notes"},
      {song(tune), late, "no notes to keep: none sounds after the start (0:00.500)"},
  };
  for (const Refused& c : cases) {
    const melody::MidiMelody m = melody::readMidi(c.file, c.options);
    EXPECT_FALSE(m.ok) << c.why;
    EXPECT_EQ(m.error, c.why);
    EXPECT_TRUE(m.sounds.empty()) << c.why;
  }
}

// E5 covers A4 from 7000 to 7500 ms, so without options A4 is heard only for its last 500 ms.
// Channel 1 alone uncovers the whole 1000 ms; channel 3 alone ends in a rest of 500 ms, since the
// track still runs to 8000 ms.
TEST(SynthImport, TheOptionsChooseAndShapeTheMelody) {
  // Channel 1: A4 for 1000 ms; channel 3: E5 for 500 ms; 7 s of nothing before both.
  const std::vector<uint8_t> two = song(Track().on(7000, kA4).on(0, kE5, 2).off(500, kE5, 2).off(500, kA4).end(0));
  // Once channel 10 is asked for, key 38 is read as a pitch: 31 semitones under A4 is 73 Hz.
  const std::vector<uint8_t> drums = song(Track().on(0, 38, 9).off(100, 38, 9).end(0));
  struct Option {
    const char* what;
    // A reference, so the files must outlive the table. The setters are plain function pointers,
    // which only lambdas without captures convert to.
    const std::vector<uint8_t>& file;
    void (*set)(melody::ImportOptions&);
    NoteList sounds;
  };
  const Option cases[] = {
      {"none", two, [](melody::ImportOptions&) {}, {{0, 7000}, {659, 500}, {440, 500}}},
      {"--channel 1", two, [](melody::ImportOptions& o) { o.channel = 1; }, {{0, 7000}, {440, 1000}}},
      {"--channel 3", two, [](melody::ImportOptions& o) { o.channel = 3; }, {{0, 7000}, {659, 500}, {0, 500}}},
      {"--channel 10 takes the percussion", drums, [](melody::ImportOptions& o) { o.channel = 10; }, {{73, 100}}},
      {"--trim", two, [](melody::ImportOptions& o) { o.trim = true; }, {{659, 500}, {440, 500}}},
      {"--start 7.25", two, [](melody::ImportOptions& o) { o.startMs = 7250; }, {{659, 250}, {440, 500}}},
      {"--start 7.75", two, [](melody::ImportOptions& o) { o.startMs = 7750; }, {{440, 250}}},
      {"--transpose 12", two, [](melody::ImportOptions& o) { o.transpose = 12; }, {{0, 7000}, {1319, 500}, {880, 500}}},
      {"--transpose -12",
       two,
       [](melody::ImportOptions& o) { o.transpose = -12; },
       {{0, 7000}, {330, 500}, {220, 500}}},
      {"--tempo 2", two, [](melody::ImportOptions& o) { o.tempo = 2; }, {{0, 3500}, {659, 250}, {440, 250}}},
      {"--tempo 0.8", two, [](melody::ImportOptions& o) { o.tempo = 0.8; }, {{0, 8750}, {659, 625}, {440, 625}}},
      {"--start 7 --tempo 2 (the start in the file's own time)",
       two,
       [](melody::ImportOptions& o) {
         // The start is cut before the tempo is applied: 1000 ms remain after 7000 and are halved
         // to 500. Scaled first, the file would be 4000 ms long and this start would leave
         // nothing.
         o.startMs = 7000;
         o.tempo = 2;
       },
       {{659, 250}, {440, 250}}},
  };
  for (const Option& c : cases) {
    melody::ImportOptions o;
    c.set(o);
    const melody::MidiMelody m = melody::readMidi(c.file, o);
    EXPECT_TRUE(m.ok) << c.what << ": " << m.error;
    EXPECT_EQ(m.sounds, c.sounds) << c.what;
  }
}

// At 60 beats a minute a quarter lasts 1000 ms, so a start at 1500 ms drops the pause and half of
// A4. Transposing moves the tones but leaves the pause at 0 Hz.
TEST(SynthImport, RingtonesTakeTheOptionsToo) {
  const char* text = "x:d=4,o=4,b=60:p,a,b";  // a pause, A4 and B4, a second each
  struct Option {
    const char* what;
    void (*set)(melody::ImportOptions&);
    NoteList sounds;
  };
  const Option cases[] = {
      {"--trim", [](melody::ImportOptions& o) { o.trim = true; }, {{440, 1000}, {494, 1000}}},
      {"--transpose 2", [](melody::ImportOptions& o) { o.transpose = 2; }, {{0, 1000}, {494, 1000}, {554, 1000}}},
      {"--tempo 2", [](melody::ImportOptions& o) { o.tempo = 2; }, {{0, 500}, {440, 500}, {494, 500}}},
      {"--start 1.5", [](melody::ImportOptions& o) { o.startMs = 1500; }, {{440, 500}, {494, 1000}}},
  };
  for (const Option& c : cases) {
    melody::ImportOptions o;
    c.set(o);
    const melody::Ringtone r = melody::readRingtone(text, o);
    EXPECT_TRUE(r.ok) << c.what << ": " << r.error;
    EXPECT_EQ(r.sounds, c.sounds) << c.what;
  }
}

// Up to three fields are split by colons: 1:02:03 is 3600 + 120 + 3 seconds. A lone 90 may exceed
// 59, but 75 seconds after a colon is refused, as are empty fields, a sign and a unit letter.
TEST(SynthImport, TimesAreReadAsUsersWriteThem) {
  const struct {
    const char* text;
    int64_t ms;  // -1: refused
  } cases[] = {
      {"90", 90000}, {"1:30", 90000}, {"1:30.25", 90250}, {"0.5", 500},    {"1:02:03", 3723000},
      {"7.", 7000},  {"", -1},        {"1:75", -1},       {":30", -1},     {"1.2.3", -1},
      {"-3", -1},    {"1:", -1},      {"1s", -1},         {"1:2:3:4", -1},
  };
  for (const auto& c : cases) {
    // Compared only after a successful parse, so the test sets no rule for what a refusal leaves
    // here.
    int64_t ms = -1;
    const bool ok = melody::parseClock(c.text, ms);
    EXPECT_EQ(ok, c.ms >= 0) << c.text;
    if (ok) {
      EXPECT_EQ(ms, c.ms) << c.text;
    }
  }
  EXPECT_EQ(melody::clockText(90250), "1:30.250");
  EXPECT_EQ(melody::clockText(5000), "0:05");
}

// Only what a melody holds is kept; the notes past it are counted as the
// whole list's would be dropped.
TEST(SynthImport, ALongFileKeepsWhatAMelodyHoldsAndCountsTheRest) {
  const int hz[5] = {440, 466, 494, 523, 554};  // A4 and the four keys above it
  Track t;
  NoteList all;
  // A tone and its rest take four notes, so the first 150 pairs fill the 600 a melody holds. The
  // last tone has no rest after it, hence 299 rests here and in the count below.
  for (int i = 0; i < 300; ++i) {  // 300 tones, each followed by a rest that takes three notes
    t.on(i == 0 ? 0 : 20000, kA4 + i % 5).off(10, kA4 + i % 5);
    all.push_back({hz[i % 5], 10});
    if (i < 299) all.push_back({0, 20000});
  }
  const melody::MidiMelody m = melody::readMidi(song(t.end(0)), 0);
  ASSERT_TRUE(m.ok) << m.error;
  const melody::MadeMelody whole = melody::melodyOfNoteList(all), kept = melody::melodyOfNoteList(m.sounds);
  // 300 + 897 - 600 leaves 597 dropped. This makes sure the list really overflows, without which
  // the comparisons below would prove little.
  ASSERT_EQ(whole.dropped, 300 + 299 * 3 - 600);
  EXPECT_EQ(kept.notes, whole.notes);
  // The loss may be shared between the notes the reader counted as past the limit and those
  // dropped when its sounds are converted; only the sum is fixed.
  EXPECT_EQ(kept.dropped + m.notesPast, whole.dropped);
  EXPECT_LE(m.sounds.size(), 600u);
}

}  // namespace
