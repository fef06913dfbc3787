// Melodies as ringtone text and back: the text the converter writes reads
// back as the same melody wherever the durations are whole divisions at its
// tempo, it is no longer than the text the melody came from, each tone is
// its nearest note; and texts that hold several ringtones.
#include <gtest/gtest.h>

#include <random>

#include "melody/note_list.h"
#include "melody/ringtone.h"
#include "sound_print.h"
#include "support/note_records.h"

namespace {

using melody::NoteList;

NoteList soundsOf(const std::string& text) {
  const melody::Ringtone r = melody::readRingtone(text);
  EXPECT_TRUE(r.ok) << text << ": " << r.error;
  return r.sounds;
}

// The melody file a text makes, and the text its melody makes.
std::vector<uint8_t> melodyOf(const std::string& text) {
  return melody::fileBytes(melody::melodyOfNoteList(soundsOf(text)).notes);
}
std::string textOf(const std::vector<uint8_t>& melodyFile, const std::string& name = "T") {
  return melody::writeRingtone(melody::noteListOfFile(melodyFile), name).text;
}

// Ringtones as phones and collections write them, at tempi from the slowest
// whose notes a melody holds whole (a dotted whole at 42 a minute is 8571 ms:
// a longer one takes two notes) to the fastest.
const char* const kRingtones[] = {
    "tune:d=4,o=5,b=63:8c6,8p,4e6",
    "Tetris:d=4,o=5,b=160:e6,8b,8c6,8d6,16e6,16d6,8c6,8b,a,8a,8c6,e6,8d6,8c6,b,8b,8c6,d6,e6,c6,a,2a,8p,d6,8f6,a6",
    "slow:d=1,o=4,b=42:c,2d.,p,4e#",
    "fast:d=32,o=6,b=900:c,d,e,f,g,a,b,c7,16p,8c.,64d",
    "dots:d=8,o=5,b=112:c.,d.6,e.,4p.,16f#.,2g#.,a",
    "Every octave:d=16,o=4,b=120:c0,d#1,f2,g#3,a4,b5,c#6,d7,e8,c9,p,b0",
};

TEST(RingtoneExport, ARingtonesMelodyComesBackFromItsOwnText) {
  for (const char* ringtone : kRingtones) {
    const std::vector<uint8_t> once = melodyOf(ringtone);
    ASSERT_FALSE(once.empty()) << ringtone;
    const std::string text = textOf(once);
    EXPECT_EQ(melodyOf(text), once) << ringtone << " came back as " << text;
    EXPECT_LE(text.size() - 1, std::string(ringtone).size() - std::string(ringtone).find(':') + 1)
        << "longer than the text it came from: " << text;
  }
}

// Random ringtone texts: any tempo whose notes a melody holds whole, any
// durations and notes, pauses, but never two pauses in a row (which a
// melody holds as one rest, of a length that need be no duration).
std::string randomRingtone(std::mt19937& rng) {
  static const char* const kNotes[] = {"c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b", "p"};
  std::uniform_int_distribution<int> beats(43, 900), value(0, 6), note(0, 12), octave(0, 8), coin(0, 3), count(1, 80);
  std::string text = "r:d=4,o=5,b=" + std::to_string(beats(rng)) + ":";
  bool pause = false;
  for (int n = count(rng), i = 0; i < n; ++i) {
    if (i > 0) text += ",";
    const char* letter = kNotes[note(rng)];
    if (letter[0] == 'p' && pause) letter = "a";
    pause = letter[0] == 'p';
    text += std::to_string(1 << value(rng)) + letter;
    if (text.back() != 'p') text += std::to_string(octave(rng));
    if (coin(rng) == 0) text += ".";
  }
  return text;
}

TEST(RingtoneExport, RandomRingtonesComeBackByteForByte) {
  std::mt19937 rng(28);
  for (int i = 0; i < 200; ++i) {
    const std::string ringtone = randomRingtone(rng);
    const melody::Ringtone r = melody::readRingtone(ringtone);
    if (!r.ok) continue;  // all pauses, or notes too short to last a ms
    const std::vector<uint8_t> once = melody::fileBytes(melody::melodyOfNoteList(r.sounds).notes);
    const std::string text = textOf(once);
    ASSERT_EQ(melodyOf(text), once) << ringtone << "\ncame back as\n" << text;
  }
}

TEST(RingtoneExport, EachToneIsItsNearestNoteAndTheFarOnesAreCounted) {
  // A4 exactly, 19.6 cents above it, 46.6 cents above it, a rest, 3 Hz below E5 (the speaker's 656 Hz).
  const NoteList sounds = {{440, 250}, {445, 250}, {452, 250}, {0, 250}, {656, 500}};
  const melody::RingtoneText r = melody::writeRingtone(sounds, "KT:NAME,1");
  EXPECT_EQ(r.tones, 4);
  EXPECT_EQ(r.offNote, 1);
  EXPECT_EQ(r.text.substr(0, 9), "KTNAME1:d") << "a name without the colon and comma that would end it";
  const NoteList back = soundsOf(r.text);
  const NoteList want = {{440, 250}, {440, 250}, {440, 250}, {0, 250}, {659, 500}};
  EXPECT_EQ(back, want) << r.text;
}

TEST(RingtoneExport, TheDefaultsAreTheCommonestDurationAndOctave) {
  const std::string text = textOf(melodyOf("x:d=4,o=5,b=120:16c7,16d7,16e7,16f7,8g7,16a7,16b7,16c#7,16d7"));
  const size_t colon = text.find(':', text.find(':') + 1);
  ASSERT_NE(colon, std::string::npos) << text;
  // No octave written, and a duration for the one note of another length only.
  const std::string notes = text.substr(colon + 1);
  const size_t g = notes.find("g,");
  ASSERT_NE(g, std::string::npos) << text;
  EXPECT_EQ(notes.substr(0, 8), "c,d,e,f,") << text;
  EXPECT_EQ(notes.substr(g), "g,a,b,c#,d\n") << text;
  EXPECT_EQ(notes.substr(8, g - 8).find_first_not_of("0123456789"), std::string::npos) << text;
  EXPECT_GT(g, 8u) << text;
}

TEST(RingtoneImport, ATextOfSeveralRingtonesGivesOneAndSaysHowMany) {
  const std::string text = "\r\nfirst:d=4,o=5,b=120:c\r\n\r\nsecond:d=4,o=5,b=120:d,\n e\nthird:d=4:x\n";
  const struct {
    int index;
    bool ok;
    melody::NoteList sounds;
    const char* says;  // the notice, or the error
  } cases[] = {
      {0, true, {{523, 500}}, "3 ringtones, one a line: the first is taken (--index N takes another)"},
      {1, true, {{523, 500}}, "ringtone 1 of 3 taken"},
      {2, true, {{587, 500}, {659, 500}}, "ringtone 2 of 3 taken"},
      {3, false, {}, "ringtone 3 of 3: note 1 (\"x\"): not a note (c d e f g a b, or p for a pause)"},
      {4, false, {}, "there is no ringtone 4 (the text holds 3)"},
  };
  for (const auto& c : cases) {
    melody::ImportOptions o;
    o.index = c.index;
    const melody::Ringtone r = melody::readRingtone(text, o);
    EXPECT_EQ(r.ok, c.ok) << c.index << ": " << r.error;
    EXPECT_EQ(r.sounds, c.sounds) << c.index;
    EXPECT_EQ(c.ok ? r.notice : r.error, c.says) << c.index;
  }
  melody::ImportOptions second;
  second.index = 2;
  EXPECT_FALSE(melody::readRingtone("one:d=4:c", second).ok) << "a text of one ringtone has no second";
}

TEST(RingtoneImport, MessagesQuoteTheTextShortAndHarmless) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"x:d=4:c,\x1b]0;owned\x07\x1b[2J",
       "note 2 (\"\\x1b]0;owned\\x07\\x1b[2J\"): not a note (c d e f g a b, or p for a pause)"},
      {"x:d=4:c,8c\ny", "note 2 (\"8c\"): \"\\ny\" after the note"},
      {"x:d=" + std::string(1 << 20, '4') + ":c",
       "the default \"d=" + std::string(22, '4') + "\u2026" + std::string(15, '4') + "\" has no whole number after ="},
  };
  for (const auto& c : cases) {
    const melody::Ringtone r = melody::readRingtone(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
}

}  // namespace
