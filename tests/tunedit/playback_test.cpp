// Playing one note and the whole melody: the sound log, the key test between
// notes and what the screen shows afterwards.
#include <gtest/gtest.h>

#include "editor_harness.h"

namespace tunedittest {
namespace {

const std::vector<Note> kSong = {{440, 100, 418, 435}, {500, 0, 415, 440}, {660, 200, 407, 430}, {880, 300, 396, 425}};

std::string tone(int hz, int ms) {
  return "sound " + std::to_string(hz) + "\ndelay " + std::to_string(ms) + "\nnosound\n";
}

const std::string kWholeSong = tone(440, 100) + tone(660, 200) + tone(880, 300);

struct PlayCase {
  const char* keys;
  std::string log;
};

class TuneditPlayMelody : public testing::TestWithParam<PlayCase> {};

TEST_P(TuneditPlayMelody, PlaysCountingNotesUntilAKeyWaits) {
  const PlayCase& c = GetParam();
  Editor e;
  e.writeMelody("KTSONG.SND", kSong);
  const auto r = e.run(c.keys);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e.soundLog(), c.log);
}

// The slot that does not count (500 Hz) is never heard. A key that comes
// while a note sounds stops the playback after that note and is then
// carried out as the next command.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, TuneditPlayMelody,
    testing::Values(PlayCase{"c pause:60000 Esc", kWholeSong},
                    PlayCase{"F9 pause:60000 Ctrl+F6 pause:60000 Esc", kWholeSong + kWholeSong},
                    PlayCase{"c pause:150 s pause:60000 Esc", tone(440, 100) + tone(660, 200) + tone(440, 100)},
                    PlayCase{"c pause:150 C pause:60000 Esc", tone(440, 100) + tone(660, 200) + kWholeSong},
                    PlayCase{"c pause:150 Esc", tone(440, 100) + tone(660, 200)},
                    PlayCase{"c pause:50 Esc", tone(440, 100)},
                    // A press of the pointer stops it too, and is then the note chosen.
                    PlayCase{"c pause:150 ptr:down:42,300 ptr:up:42,300 s pause:60000 Esc",
                             tone(440, 100) + tone(660, 200) + tone(880, 300)},
                    PlayCase{"c Right Right s Esc", tone(440, 100) + tone(660, 200)},
                    PlayCase{"Right Right s Esc", tone(660, 200)},
                    PlayCase{"Right s Esc", tone(500, 0)}),
    [](const auto& i) { return caseName(i.index, i.param.keys); });
// clang-format on

TEST(TuneditPlayMelody, ScreenAfterPlaybackShowsCurrentNoteAndBlankLine) {
  Editor e;
  e.writeMelody("KTSONG.SND", kSong);
  const auto r = e.run("Right Right c pause:60000 " + e.snapToken("s.png") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto s = e.snap("s.png");
  // The last tone blanked the line again, and the unchanged message is not
  // drawn anew; the header is back on the current note.
  expectBlankMessageLine(s);
  expectNoteFields(s, 3, 660, 200);
  expectPositionBar(s, 3);
}

TEST(TuneditPlayMelody, NoCountingNotePlaysNothingAndShowsMessage) {
  Editor e;
  const auto r = e.run("c pause:60000 " + e.snapToken("s.png") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e.soundLog(), "");
  const auto s = e.snap("s.png");
  expectMessageLine(s, "\x0e \x0e \x0e");
  expectNoteFields(s, 1, 10, 0);
}

TEST(TuneditPlayNote, DefaultNoteGivesNoSoundAndNoWait) {
  Editor e;
  const auto r = e.run("s " + e.snapToken("s.png") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  // 10 Hz is asked for and ignored by the speaker; the wait is 0 ms.
  EXPECT_EQ(e.soundLog(), "sound 10\ndelay 0\nnosound\n");
  expectMessageLine(e.snap("s.png"), "\x0e");
}

}  // namespace
}  // namespace tunedittest
