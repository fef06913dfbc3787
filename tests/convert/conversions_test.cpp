// The conversions of melody/, in process: the note list into a melody by the
// editor's rules, MIDI written and read back, MIDI files of other makers
// read by their note lists, ringtone text, and what each refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "melody/melody_file.h"
#include "melody/midi_file.h"
#include "melody/note_list.h"
#include "melody/ringtone.h"
#include "midi_bytes.h"
#include "sound_print.h"
#include "support/note_records.h"
#include "support/run_program.h"

namespace {

using melody::NoteList;
using melody::NoteRecord;
using midibytes::Track;

// Calls the conversions directly on bytes in memory and compares them with results worked out
// apart from them. Data moves between three shapes: melody files of 8-byte note records, note
// lists of hertz and milliseconds in which 0 Hz is a rest, and MIDI bytes or ringtone text. The
// helpers typed and rowBySteps build expected records without calling rowOfValue, and roundTrip
// chains the conversions from a melody file through MIDI and back. The reader tests are tables,
// with the expected sounds or a part of the error text beside each input.
std::vector<uint8_t> readBytes(const std::string& path) {
  const std::string bytes = kttest::readFile(path);
  return {bytes.begin(), bytes.end()};
}

// The row a value reaches in the editor from the default note by +1 and +20
// steps alone, counted step by step as the editor moves it.
int16_t rowBySteps(int from, int to) {
  // The row falls by one at each multiple of 20 passed after the start. From 10 to 440 there are
  // 22 of them, which gives 440 - 22 = 418. The floor of 11 is not reached in the tested range:
  // 8570 passes 428 multiples and ends at row 12.
  int row = 440;
  for (int v = from + 1; v <= to; ++v)
    if (v % 20 == 0) row = std::max(11, row - 1);
  return static_cast<int16_t>(row);
}

// Frequency rows count from 10 and duration rows from 0, so 440 Hz for 250 ms becomes 440, 250,
// 418, 428.
NoteRecord typed(int hz, int ms) {
  return {static_cast<int16_t>(hz), static_cast<int16_t>(ms), rowBySteps(10, hz), rowBySteps(0, ms)};
}

// Track 0 reads the tracks of the file together; other numbers pick one track, counted from 1. A
// failed read is recorded with EXPECT because ASSERT can't be used in a function that returns a
// value, so the caller still goes on with m.sounds.
NoteList soundsOf(const std::vector<uint8_t>& midi, int track = 0) {
  const melody::MidiMelody m = melody::readMidi(midi, track);
  EXPECT_TRUE(m.ok) << m.error;
  return m.sounds;
}

// A note list has no rows, so they are lost on the way and worked out anew. The bytes can
// therefore match only if the file's rows are those the steps give, its rests are 10 Hz and no two
// rests meet.
std::vector<uint8_t> roundTrip(const std::vector<uint8_t>& file) {
  const NoteList sounds = melody::noteListOfFile(file);
  return melody::fileBytes(melody::melodyOfNoteList(soundsOf(melody::writeMidi(sounds, "T"))).notes);
}

// --- the note list into a melody -------------------------------------------------

TEST(NoteListRules, RowsStandWhereTheUpwardStepsPutThem) {
  for (int v = 0; v <= 8570; ++v) ASSERT_EQ(melody::rowOfValue(v), rowBySteps(0, v)) << v;
  // Starting from 10 instead of 0 must change nothing, since no multiple of 20 lies between them.
  for (int v = 10; v <= 8570; ++v) ASSERT_EQ(melody::rowOfValue(v), rowBySteps(10, v)) << v;
}

TEST(NoteListRules, ValuesAreKeptInTheEditorsRanges) {
  struct Case {
    const char* what;
    NoteList sounds;
    std::vector<NoteRecord> notes;
  };
  const Case cases[] = {
      {"a tone below 19 Hz is taken up to 19", {{5, 100}}, {typed(19, 100)}},
      {"a tone above 8570 Hz is taken down to it", {{9000, 100}}, {typed(8570, 100)}},
      {"a rest is 10 Hz", {{0, 250}}, {typed(10, 250)}},
      {"a long tone is split into notes of 8560 ms at most",
       {{440, 20000}},
       {typed(440, 8560), typed(440, 8560), typed(440, 2880)}},
      {"empty sounds vanish and the rests they parted are one",
       {{0, 30}, {440, 0}, {0, 50}, {660, 10}},
       {typed(10, 80), typed(660, 10)}},
      {"tones of one frequency in a row stay apart", {{440, 10}, {440, 10}}, {typed(440, 10), typed(440, 10)}},
  };
  for (const Case& c : cases) {
    const melody::MadeMelody made = melody::melodyOfNoteList(c.sounds);
    EXPECT_EQ(made.notes, c.notes) << c.what;
    // A sound of 0 ms that vanishes is not counted as dropped; only notes beyond the limit are.
    EXPECT_EQ(made.dropped, 0) << c.what;
  }
}

TEST(NoteListRules, BeyondSixHundredNotesTheRestIsDroppedAndCounted) {
  NoteList sounds;
  for (int i = 0; i < 599; ++i) sounds.push_back({440 + i, 10});
  sounds.push_back({0, 8560 * 3});  // three notes, of which one is kept
  sounds.push_back({880, 5});
  // The input comes to 599 + 3 + 1 = 603 notes. The first 600 stay, ending in the first part of
  // the rest, and the two other parts and the 880 Hz tone make the 3 dropped.
  const melody::MadeMelody made = melody::melodyOfNoteList(sounds);
  ASSERT_EQ(made.notes.size(), 600u);
  EXPECT_EQ(made.notes.back(), typed(10, 8560));
  EXPECT_EQ(made.dropped, 3);
}

TEST(NoteListRules, AMelodyFileSoundsAsThePlayerPlaysIt) {
  // Both numbers are read as unsigned 16-bit values, so -1 becomes 65535. The 15 Hz note is silent
  // and turns into a rest, the note of 0 ms disappears, and the rows have no effect.
  const std::vector<NoteRecord> records = {
      {440, 250, 1, 2}, {15, 100, 440, 440}, {660, 0, 0, 0}, {-1, -1, 0, 0}, {880, 30, 0, 0}};
  std::vector<uint8_t> bytes = melody::fileBytes(records);
  bytes.push_back(7);  // no whole record: not a note
  const NoteList want = {{440, 250}, {0, 100}, {65535, 65535}, {880, 30}};
  EXPECT_EQ(melody::noteListOfFile(bytes), want);
}

// --- MIDI written and read back --------------------------------------------------

TEST(MidiRoundTrip, EveryToneFrequencyComesBackToTheHertz) {
  // In files of 600 tones, what a melody holds and so what an import keeps.
  for (int from = melody::kLowestToneHz; from <= melody::kHighestHz; from += melody::kNoteSlots) {
    NoteList sounds;
    // Neighbouring tones differ by 1 Hz and last 1 ms, so an error of a single hertz or tick
    // shows. The min ends the last file at kHighestHz.
    for (int hz = from; hz <= std::min(from + melody::kNoteSlots - 1, melody::kHighestHz); ++hz)
      sounds.push_back({hz, 1});
    ASSERT_EQ(soundsOf(melody::writeMidi(sounds, "all")), sounds) << "from " << from << " Hz";
  }
}

TEST(MidiRoundTrip, TheDemoComesBackByteForByte) {
  const std::vector<uint8_t> demo = readBytes(KT_SOURCE_DIR "/examples/KTDEMO.SND");
  // Bytes after the last whole record are no note and could not come back, so the comparison needs
  // whole records.
  ASSERT_EQ(demo.size() % 8, 0u);
  ASSERT_FALSE(demo.empty());
  EXPECT_EQ(roundTrip(demo), demo);
}

// Melodies of the shape the editor and the importers make: rows where the
// upward steps put them, rests of 10 Hz, never two rests in a row.
std::vector<uint8_t> randomMelody(std::mt19937& rng) {
  std::vector<NoteRecord> notes;
  const int count = std::uniform_int_distribution<int>(0, 600)(rng);
  std::uniform_int_distribution<int> hz(melody::kLowestToneHz, melody::kHighestHz), ms(1, melody::kLongestMs),
      shortMs(1, 300), kind(0, 9);
  for (int i = 0; i < count; ++i) {
    // About three draws in ten ask for a rest, but one right after a rest becomes a tone: two in a
    // row would be merged and the bytes would differ.
    const bool rest = kind(rng) < 3 && (notes.empty() || notes.back().frequency != melody::kRestHz);
    const int d = kind(rng) == 0 ? ms(rng) : shortMs(rng);
    notes.push_back(typed(rest ? melody::kRestHz : hz(rng), d));
  }
  return melody::fileBytes(notes);
}

TEST(MidiRoundTrip, MelodiesOfTheEditorsShapeComeBackByteForByte) {
  // The fixed seed repeats the same melodies on every run with the same standard library, so the
  // index in the message is enough to find a failing one.
  std::mt19937 rng(19);
  for (int i = 0; i < 200; ++i) {
    const std::vector<uint8_t> file = randomMelody(rng);
    ASSERT_EQ(roundTrip(file), file) << "melody " << i << " of " << file.size() / 8 << " notes";
  }
}

TEST(MidiRoundTrip, OtherMelodiesComeBackAsTheSameTonesAndRests) {
  // Two rests in a row, a silent 15 Hz note, rows no steps give, a note of 0 ms.
  const std::vector<NoteRecord> odd = {
      {10, 100, 100, 100}, {15, 50, 200, 300}, {440, 250, 11, 11}, {440, 0, 440, 440}, {8000, 3, 400, 12}};
  const std::vector<uint8_t> file = melody::fileBytes(odd);
  // The 100 ms rest and the silent 50 ms note join into 150 ms, and the empty note goes. Rows are
  // those of typed, not the odd ones put in.
  const std::vector<NoteRecord> want = {typed(10, 150), typed(440, 250), typed(8000, 3)};
  EXPECT_EQ(melody::melodyOfNoteList(soundsOf(melody::writeMidi(melody::noteListOfFile(file), "odd"))).notes, want);
}

TEST(MidiWriter, TheFileSaysWhatItPlaysWith) {
  const std::vector<uint8_t> midi = melody::writeMidi({{0, 30}, {440, 250}}, "SONG");
  // Format 0, one track, 500 ticks a quarter note.
  const std::vector<uint8_t> header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xF4};
  ASSERT_GE(midi.size(), header.size());
  EXPECT_EQ(std::vector<uint8_t>(midi.begin(), midi.begin() + 14), header);
  // Skips the 14 bytes of the header chunk and the 8 bytes of the track chunk's type and length.
  const std::string body(midi.begin() + 22, midi.end());
  // Building the string from two iterators keeps zero bytes, which a C string would end at. In the
  // last check, 0x81 0x7A is 1 * 128 + 122 = 250 ticks, and the bend 0x00 0x40 is 64 * 128 = 8192,
  // the centre.
  const auto has = [&](std::initializer_list<uint8_t> bytes) {
    return body.find(std::string(bytes.begin(), bytes.end())) != std::string::npos;
  };
  EXPECT_TRUE(has({0x00, 0xFF, 0x03, 4, 'S', 'O', 'N', 'G'})) << "the track name";
  EXPECT_TRUE(has({0x00, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20})) << "500000 us a quarter: 1 ms a tick";
  EXPECT_TRUE(has({0x00, 0xC0, 80})) << "General MIDI 81, square lead";
  EXPECT_TRUE(has({0x00, 0xB0, 101, 0, 0x00, 0xB0, 100, 0, 0x00, 0xB0, 6, 2})) << "RPN 0, the bend range";
  // A4 on key 69 with no bend, after the 30 ms rest, for 250 ms; then the end.
  EXPECT_TRUE(has({30, 0xE0, 0x00, 0x40, 0x00, 0x90, 69, 100, 0x81, 0x7A, 0x80, 69, 64, 0x00, 0xFF, 0x2F, 0}));
}

// --- MIDI files of other makers ---------------------------------------------------

TEST(MidiReader, NoteListsOfOtherFiles) {
  // In equal temperament these keys are 440, 523.25 and 659.26 Hz; the lists hold them rounded as
  // 440, 523 and 659.
  const int a4 = 69, c5 = 72, e5 = 76;
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int track;
    NoteList sounds;
  };
  // Times in the tracks count from the event before. In the tempo case 100 ticks of 1 ms and 100
  // of 2 ms make 300 ms; in format 1 a tick is 250000 / 1000 = 250 us, so 400 ticks are 100 ms.
  // With 3 ticks a quarter the edges fall at 166.7, 333.3 and 500 ms and are rounded to 167, 333
  // and 500, which gives 167, 166 and 167 with no drift. In 0xE728 the high byte is -25 and the
  // low byte 40: 1000 ticks a second.
  const Case cases[] = {
      {"rests from the start and to the end of the track",
       midibytes::file(0, 500, {Track().on(100, a4).off(200, a4).end(50)}), 0, {{0, 100}, {440, 200}, {0, 50}}},
      {"the highest of the notes sounding; the lower one again when it ends",
       midibytes::file(0, 500, {Track().on(0, a4).on(100, e5).off(100, e5).off(100, a4).end(0)}), 0,
       {{440, 100}, {659, 100}, {440, 100}}},
      {"a lower note under a held one is not heard",
       midibytes::file(0, 500, {Track().on(0, e5).on(50, a4).off(50, a4).off(100, e5).end(0)}), 0, {{659, 200}}},
      {"running status, and a note-on of velocity 0 ends the note",
       midibytes::file(0, 500, {Track().on(0, a4).at(100, {a4, 0}).at(0, {c5, 90}).at(300, {c5, 0}).end(0)}), 0,
       {{440, 100}, {523, 300}}},
      {"the tempo map: 1 ms a tick, then 2 ms a tick from tick 100",
       midibytes::file(0, 500, {Track().on(0, a4).tempo(100, 1000000).off(100, a4).end(0)}), 0, {{440, 300}}},
      {"format 1: the first track's tempo map times the second track",
       midibytes::file(1, 1000, {Track().tempo(0, 250000).end(0), Track().on(400, a4).off(400, a4).end(0)}), 0,
       {{0, 100}, {440, 100}}},
      {"--track takes that track alone, and it ends where its own end is",
       midibytes::file(1, 500, {Track().on(0, e5).off(1000, e5).end(0), Track().on(10, a4).off(20, a4).end(5)}), 2,
       {{0, 10}, {440, 20}, {0, 5}}},
      {"SMPTE time: 25 frames of 40 ticks, 1 ms a tick",
       midibytes::file(0, 0xE728, {Track().on(0, a4).off(123, a4).end(0)}), 0, {{440, 123}}},
      {"times are rounded to whole ms where they fall (3 ticks a quarter: 166.7 ms a tick)",
       midibytes::file(0, 3, {Track().on(1, a4).off(1, a4).on(0, c5).off(1, c5).end(0)}), 0,
       {{0, 167}, {440, 166}, {523, 167}}},
      {"a pitch bend with the range RPN 0 sets: a fifth up from A4 by 7 semitones of 12",
       midibytes::file(0, 500, {Track()
                                    .at(0, {0xB0, 101, 0})
                                    .at(0, {0xB0, 100, 0})
                                    .at(0, {0xB0, 6, 12})
                                    .at(0, {0xE0, 0x2B, 0x65})  // 8192 + 7/12 * 8192 = 12971
                                    .on(0, a4)
                                    .off(100, a4)
                                    .end(0)}),
       0, {{659, 100}}},
      {"the percussion channel is not melody",
       midibytes::file(0, 500, {Track().on(0, 38, 9).on(0, a4).off(100, a4).off(0, 38, 9).end(0)}), 0,
       {{440, 100}}},
      {"chunks of other kinds are passed over, and a track may end without End of Track",
       [] {
         midibytes::Bytes b = midibytes::file(0, 500, {Track().on(0, a4).off(70, a4)});
         const midibytes::Bytes junk = {'X', 'F', 'I', 'H', 0, 0, 0, 2, 1, 2};
         // Offset 14 is just behind the header chunk, so the reader meets the unknown chunk, with
         // its length of 2, before the track.
         b.insert(b.begin() + 14, junk.begin(), junk.end());
         return b;
       }(),
       0, {{440, 70}}},
  };
  for (const Case& c : cases) EXPECT_EQ(soundsOf(c.file, c.track), c.sounds) << c.what;
}

TEST(MidiReader, WhatIsRefusedAndWhy) {
  const int a4 = 69;
  const std::vector<uint8_t> good = midibytes::file(0, 500, {Track().on(0, a4).off(100, a4).end(0)});
  std::vector<uint8_t> noStatus = midibytes::file(0, 500, {Track().at(0, {a4, 100}).end(0)});
  std::vector<uint8_t> longTime = midibytes::file(0, 500, {Track().at(0, {0x90, a4, 1}).end(0)});
  longTime[22] = 0x81;  // the first time grows to five bytes
  longTime.insert(longTime.begin() + 22, {0x81, 0x81, 0x81, 0x81});
  // Byte 21 is the low byte of the track's length. It must grow with the four bytes put in, or the
  // track would end early and the file might be refused for another reason.
  longTime[21] += 4;
  struct Case {
    std::vector<uint8_t> file;
    int track;
    const char* why;
  };
  // The truncated files are cut inside the header, inside the track and right after the header.
  // Format 2 is refused here for having no notes, not for its format. The damaged event claims 40
  // bytes of text and holds one.
  const Case cases[] = {
      {{'R', 'I', 'F', 'F', 0, 0, 0, 0}, 0, "not a MIDI file"},
      {{}, 0, "not a MIDI file"},
      {std::vector<uint8_t>(good.begin(), good.begin() + 10), 0, "truncated"},
      {std::vector<uint8_t>(good.begin(), good.end() - 3), 0, "truncated"},
      {std::vector<uint8_t>(good.begin(), good.begin() + 14), 0, "truncated"},
      {midibytes::file(2, 500, {Track().end(0)}), 0, "no notes to keep: the file has no notes"},
      {midibytes::file(0, 500, {Track().tempo(0, 0).end(0)}), 0, "a tempo of 0"},
      {midibytes::file(0, 0, {Track().end(0)}), 0, "0 ticks a quarter note"},
      {noStatus, 0, "data with no status"},
      {longTime, 0, "a time written in more than 4 bytes"},
      {midibytes::file(0, 500, {Track().at(0, {0xFF, 0x01, 40, 'x'})}), 0, "damaged"},
      {good, 2, "no track 2"},
  };
  for (const Case& c : cases) {
    const melody::MidiMelody m = melody::readMidi(c.file, c.track);
    EXPECT_FALSE(m.ok) << c.why;
    EXPECT_NE(m.error.find(c.why), std::string::npos) << "\"" << m.error << "\" does not say " << c.why;
  }
}

// --- ringtone text ----------------------------------------------------------------

TEST(Ringtone, NoteListsOfTexts) {
  // A note lasts 240000 / b / d ms, and its ends are rounded, not its length. At b=63 the ends
  // 476.19, 952.38 and 1904.76 become 476, 952 and 1905, so the notes last 476, 476 and 953 ms. A
  // dot adds half and may stand before or after the octave.
  struct Case {
    const char* text;
    NoteList sounds;
  };
  // At 63 beats a minute a quarter note is 952.38 ms; at 120, 500 ms.
  const Case cases[] = {
      {"tune:d=4,o=5,b=63:8c6,8p,4e6", {{1047, 476}, {0, 476}, {1319, 953}}},
      {"x::a,a#,b", {{1760, 952}, {1865, 953}, {1976, 952}}},  // defaults 4, 6, 63
      {"x:b=120,o=4,d=8:a,4a,a.,a5,a.5,a5.", {{440, 250}, {440, 500}, {440, 375}, {880, 250}, {880, 375}, {880, 375}}},
      {"x:d=1,o=4,b=120:c,16p,32P,64D#7", {{262, 2000}, {0, 188}, {2489, 31}}},  // pauses that meet are one rest
      {" spaced : d = 4 , b = 120 :\r\n 4C , 4p ,\n 2g# \n", {{1047, 500}, {0, 500}, {1661, 1000}}},
  };
  for (const Case& c : cases) {
    const melody::Ringtone r = melody::readRingtone(c.text);
    EXPECT_TRUE(r.ok) << c.text << ": " << r.error;
    EXPECT_EQ(r.sounds, c.sounds) << c.text;
  }
  EXPECT_EQ(melody::readRingtone("The Name:d=4:c").name, "The Name");
}

TEST(Ringtone, SyntaxErrorsSayWhere) {
  // Notes are counted from 1 in the messages, so the h in "c,h" is note 2. The last three texts
  // are well formed but leave nothing that sounds, which is refused too.
  struct Case {
    const char* text;
    const char* why;
  };
  const Case cases[] = {
      {"just some words", "not ringtone text"},
      {"x:d=4,o=5,b=63", "not ringtone text"},
      {"x:d=3:c", "duration"},
      {"x:q=3:c", "\"q=3\" is not d=, o= or b="},
      {"x:b=0:c", "a tempo of 0"},
      {"x:o=12:c", "octave"},
      {"x:d=4:c,,d", "note 2 is empty"},
      {"x:d=4:c,h", "note 2 (\"h\"): not a note"},
      {"x:d=4:c,3c", "note 2 (\"3c\"): the duration"},
      {"x:d=4:8", "a duration with no note"},
      {"x:d=4:p#", "a pause can't be sharp"},
      {"x:d=4:c#5x", "\"x\" after the note"},
      {"x:d=4:c..", "\".\" after the note"},
      {"empty:d=4:", "no notes to keep: the ringtone has no notes"},
      {"rests:d=4:p,8p", "no notes to keep: the ringtone has only pauses"},
      {"fastest:d=64,b=99999:c,d,e", "no notes to keep: none lasts a whole millisecond"},  // 0.04 ms a note
  };
  for (const Case& c : cases) {
    const melody::Ringtone r = melody::readRingtone(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    // Looks for a part of the message only, so its other words may change without breaking the
    // table.
    EXPECT_NE(r.error.find(c.why), std::string::npos) << c.text << ": \"" << r.error << "\" does not say " << c.why;
  }
}

}  // namespace
