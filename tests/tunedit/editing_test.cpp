// The command table: moving through the notes, the value steps at and near
// their limits, the rows they move, copying, modes and the key aliases.
#include <gtest/gtest.h>

#include "editor_harness.h"

namespace tunedittest {
namespace {

struct NavigationCase {
  const char* keys;
  const char* message;
  int note;
  int beeps;
};

class TuneditNavigation : public testing::TestWithParam<NavigationCase> {};

TEST_P(TuneditNavigation, MovesShowsAndBeeps) {
  const NavigationCase& c = GetParam();
  Editor e;
  const auto r = e.run(std::string(c.keys) + " " + e.snapToken("s.png") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto s = e.snap("s.png");
  expectMessageLine(s, c.message);
  expectPositionBar(s, c.note);
  expectNoteFields(s, c.note, 10, 0);
  EXPECT_EQ(countOf(e.soundLog(), kBeep), c.beeps);
  EXPECT_EQ(e.soundLog().size(), c.beeps * std::string(kBeep).size());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TuneditNavigation,
    testing::Values(NavigationCase{"Right", "\x1a", 2, 0}, NavigationCase{"M M M", "\x1a", 4, 0},
                    NavigationCase{"Right*5 Left", "\x1b", 5, 0}, NavigationCase{"Right K", "\x1b", 1, 0},
                    NavigationCase{"Left", "\xb3<---", 1, 1}, NavigationCase{"End", "\x1a\xb3", 600, 1},
                    NavigationCase{"O O", "\x1a\xb3", 600, 2}, NavigationCase{"End Right", "--->\xb3", 600, 2},
                    NavigationCase{"End Left", "\x1b", 599, 1}, NavigationCase{"Home", "\xb3\x1b", 1, 1},
                    NavigationCase{"Right*3 G", "\xb3\x1b", 1, 1}, NavigationCase{"End Home Home", "\xb3\x1b", 1, 3},
                    // Lower-case twins of the scan-code letters are no command.
                    NavigationCase{"m k g h p", "Inicio de programa", 1, 0},
                    NavigationCase{"Right m k g h p", "\x1a", 2, 0}),
    [](const auto& i) { return caseName(i.index, i.param.keys); });

// Value steps: keys run on note 1, then the note is saved (its duration is
// made to count first where the case needs it) and its record is checked.
struct StepCase {
  const char* keys;
  const char* message;
  int beeps;
  Note saved;
};

class TuneditValueStep : public testing::TestWithParam<StepCase> {};

TEST_P(TuneditValueStep, KeepsLimitsAndRows) {
  const StepCase& c = GetParam();
  Editor e;
  const auto r = e.run(std::string(c.keys) + " " + e.snapToken("s.png") + " q Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto s = e.snap("s.png");
  expectMessageLine(s, c.message);
  expectNoteFields(s, 1, c.saved.frequency, c.saved.duration);
  EXPECT_EQ(countOf(e.soundLog(), kBeep), c.beeps);
  const auto saved = parseRecords(e.file("KTSONG.SND"));
  if (c.saved.duration > 0) {
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].frequency, c.saved.frequency);
    EXPECT_EQ(saved[0].duration, c.saved.duration);
    EXPECT_EQ(saved[0].frequencyRow, c.saved.frequencyRow);
    EXPECT_EQ(saved[0].durationRow, c.saved.durationRow);
  } else {
    EXPECT_TRUE(saved.empty());
  }
  // The plotted points stand on the rows kept.
  if (c.saved.frequencyRow == c.saved.durationRow) {
    EXPECT_EQ(s.at(39, c.saved.frequencyRow), 2);
  } else {
    EXPECT_EQ(s.at(39, c.saved.frequencyRow), 15);
    EXPECT_EQ(s.at(39, c.saved.durationRow), 14);
  }
  int lit = 0;
  for (int y = 12; y < 440; ++y) lit += s.at(39, y) != 0;
  EXPECT_EQ(lit, (c.saved.frequencyRow < 440) + (c.saved.durationRow < 440) -
                     (c.saved.frequencyRow == c.saved.durationRow && c.saved.durationRow < 440));
}

// "d ; f" gives the note a duration of 1, so that it is saved.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Steps, TuneditValueStep,
    testing::Values(
        StepCase{"d ; f Up", "\x18 20 Hz.", 0, {30, 1, 439, 440}},
        StepCase{"d ; f Up Down", "\x19 20 Hz.", 0, {10, 1, 440, 440}},
        StepCase{"d ; f F1", "\x18 1 Hz.", 0, {11, 1, 440, 440}},
        StepCase{"d ; f ;*10", "\x18 1 Hz.", 0, {20, 1, 439, 440}},
        StepCase{"d ; f Down", "Frecuencia m\xa1nima", 1, {10, 1, 440, 440}},
        StepCase{"d ; f F2", "Frecuencia m\xa1nima", 1, {10, 1, 440, 440}},
        StepCase{"d ; f Up*428", "\x18 20 Hz.", 0, {8570, 1, 12, 440}},
        StepCase{"d ; f Up*428 F1", "Frecuencia m\xa0xima", 1, {8570, 1, 12, 440}},
        StepCase{"d ; f Up*428 Up", "Frecuencia m\xa0xima", 1, {8570, 1, 12, 440}},
        StepCase{"d ; f Up*427 ;*19", "\x18 1 Hz.", 0, {8569, 1, 12, 440}},
        StepCase{"d ; f Up*427 ;*19 ;", "\x18 1 Hz.", 0, {8570, 1, 12, 440}},
        StepCase{"d ; f Up*427 ;*10 Up", "Frecuencia m\xa0xima", 1, {8570, 1, 12, 440}},
        // 15 Hz below the maximum on row 13: capped at 8570, the row stays.
        StepCase{"d ; f Up*427 ;*5 Up", "Frecuencia m\xa0xima", 1, {8570, 1, 13, 440}},
        StepCase{"d ;*10 Down", "Duraci\xa2n m\xa1nima", 1, {10, 0, 440, 440}},
        StepCase{"d Up Down", "\x19 20 mseg.", 0, {10, 0, 440, 440}},
        StepCase{"d Up", "\x18 20 mseg.", 0, {10, 20, 440, 439}},
        StepCase{"d <", "Duraci\xa2n m\xa1nima", 1, {10, 0, 440, 440}},
        StepCase{"d Up*428", "\x18 20 mseg.", 0, {10, 8560, 440, 12}},
        StepCase{"d Up*428 F1", "Duraci\xa2n m\xa0xima", 1, {10, 8560, 440, 12}},
        StepCase{"d Up*427 ;*19 Up", "Duraci\xa2n m\xa0xima", 1, {10, 8560, 440, 13}},
        // Row drift: a descent by single steps moves the row only on landing
        // on a multiple of 20.
        StepCase{"d ; f ;*30 <*30", "\x19 1 Hz.", 0, {10, 1, 439, 440}},
        StepCase{"d ; f ;*30 <*30 ;*30 <*30", "\x19 1 Hz.", 0, {10, 1, 438, 440}},
        StepCase{"d ;*40 <*40", "\x19 1 mseg.", 0, {10, 0, 440, 440}},
        StepCase{"d ;*20 ;*40 <*40", "\x19 1 mseg.", 0, {10, 20, 440, 439}},
        // Upward steps alone keep the scale: 440 - v div 20.
        StepCase{"d ; f Up*5 ;*13", "\x18 1 Hz.", 0, {123, 1, 434, 440}}),
    [](const auto& i) { return caseName(i.index, i.param.keys); });
// clang-format on

TEST(TuneditValueStep, FrequencyDriftReachesHeaderUnderline) {
  // Every climb and descent of 10 -> 40 -> 10 moves the row one more up.
  // Near the top a climb reaches row 11 and the descent brings it back to
  // 12. A point on row 11 stands on the header underline, and erasing the
  // column, which starts at row 12, never removes it.
  std::string keys = "d ; f";
  for (int i = 0; i < 440; ++i) keys += " ;*30 <*30";
  Editor e;
  const auto r = e.run(keys + " " + e.snapToken("rest.png") + " ;*30 " + e.snapToken("top.png") + " <*20 " +
                       e.snapToken("down.png") + " q Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto rest = e.snap("rest.png");
  EXPECT_EQ(rest.at(39, 12), 15);
  EXPECT_EQ(rest.at(39, 440), 14);
  const auto top = e.snap("top.png");
  EXPECT_EQ(top.at(39, 11), 15);
  EXPECT_EQ(top.at(39, 12), 0);
  const auto down = e.snap("down.png");
  EXPECT_EQ(down.at(39, 11), 15);  // left behind on the underline
  EXPECT_EQ(down.at(39, 12), 15);
  EXPECT_EQ(e.file("KTSONG.SND"), record({20, 1, 12, 440}));
}

TEST(TuneditCopy, OnNoteOneDoesNothing) {
  Editor e;
  const auto r = e.run("d Up a " + e.snapToken("s.png") + " q Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto s = e.snap("s.png");
  expectMessageLine(s, "\x18 20 mseg.");
  expectNoteFields(s, 1, 10, 20);
  EXPECT_EQ(e.file("KTSONG.SND"), record({10, 20, 440, 439}));
}

TEST(TuneditCopy, TakesPreviousValueAndRowInEachMode) {
  Editor e;
  // Note 1: 50 Hz on row 438, 5 ms on row 440. Note 2 gets its own 40 ms on
  // row 438 first, then copies the frequency; later the duration.
  const auto r =
      e.run("Up*2 d ;*5 Right Up*2 f a " + e.snapToken("freq.png") + " d A " + e.snapToken("dur.png") + " q Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto f = e.snap("freq.png");
  expectMessageLine(f, "Copiar frecuencia anterior");
  expectNoteFields(f, 2, 50, 40);
  EXPECT_EQ(f.at(40, 438), 2);  // both rows 438 now
  EXPECT_EQ(f.at(40, 440), 0);  // the default point was erased with the column
  const auto d = e.snap("dur.png");
  expectMessageLine(d, "Copiar duraci\xa2n anterior");
  expectNoteFields(d, 2, 50, 5);
  EXPECT_EQ(d.at(40, 438), 15);
  EXPECT_EQ(d.at(40, 440), 14);
  EXPECT_EQ(e.file("KTSONG.SND"), records({{50, 5, 438, 440}, {50, 5, 438, 440}}));
}

TEST(TuneditCopy, AliasesCopy) {
  for (const char* key : {"a", "A", "F7", "Ctrl+F4"}) {
    Editor e;
    ASSERT_EQ(e.run(std::string("d Up Right ") + key + " q Esc").status, 0) << key;
    EXPECT_EQ(e.file("KTSONG.SND"), records({{10, 20, 440, 439}, {10, 20, 440, 439}})) << key;
  }
}

TEST(TuneditSave, WritesCountingNotesInSlotOrder) {
  Editor e;
  e.writeMelody("KTSONG.SND", {{440, 250, 418, 428}, {660, 200, 407, 430}, {880, 300, 396, 425}});
  // Note 2 stops counting and drops out; note 3 moves to its place in the
  // file. The table itself is not changed by the save.
  const auto r = e.run("Right d Down*10 Right f Up q " + e.snapToken("s.png") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e.file("KTSONG.SND"), records({{440, 250, 418, 428}, {900, 300, 395, 425}}));
  const auto s = e.snap("s.png");
  expectMessageLine(s, "\x08 \x1b KTSONG.SND");
  expectNoteFields(s, 3, 900, 300);
  EXPECT_EQ(e.soundLog(), "");
}

// Every code of the table with its keys: the message each leaves.
struct AliasCase {
  const char* before;
  const char* key;
  const char* message;
};

class TuneditAliases : public testing::TestWithParam<AliasCase> {};

TEST_P(TuneditAliases, ActLikeTheirCommand) {
  const AliasCase& c = GetParam();
  Editor e;
  // "z" is no command; it ends a playback at once.
  const auto r = e.run(std::string(c.before) + " " + c.key + " z " + e.snapToken("s.png") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  expectMessageLine(e.snap("s.png"), c.message);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, TuneditAliases,
    testing::Values(AliasCase{"", "Right", "\x1a"}, AliasCase{"", "M", "\x1a"},
                    AliasCase{"Right", "Left", "\x1b"}, AliasCase{"Right", "K", "\x1b"},
                    AliasCase{"", "End", "\x1a\xb3"}, AliasCase{"", "O", "\x1a\xb3"},
                    AliasCase{"", "Home", "\xb3\x1b"}, AliasCase{"", "G", "\xb3\x1b"},
                    AliasCase{"", "Up", "\x18 20 Hz."}, AliasCase{"", "H", "\x18 20 Hz."},
                    AliasCase{"Up", "Down", "\x19 20 Hz."}, AliasCase{"Up", "P", "\x19 20 Hz."},
                    AliasCase{"", "F1", "\x18 1 Hz."}, AliasCase{"", ";", "\x18 1 Hz."},
                    AliasCase{"F1", "F2", "\x19 1 Hz."}, AliasCase{"F1", "<", "\x19 1 Hz."},
                    AliasCase{"d", "F1", "\x18 1 mseg."}, AliasCase{"d", "Up", "\x18 20 mseg."},
                    AliasCase{"", "d", "Modo duraci\xa2n"}, AliasCase{"", "D", "Modo duraci\xa2n"},
                    AliasCase{"", "F10", "Modo duraci\xa2n"}, AliasCase{"", "Ctrl+F7", "Modo duraci\xa2n"},
                    AliasCase{"d", "f", "Modo frecuencia"}, AliasCase{"d", "F", "Modo frecuencia"},
                    AliasCase{"d", "Ctrl+F9", "Modo frecuencia"}, AliasCase{"", "s", "\x0e"},
                    AliasCase{"", "S", "\x0e"}, AliasCase{"", "Del", "\x0e"}, AliasCase{"", "Ctrl+Left", "\x0e"},
                    AliasCase{"", "c", "\x0e \x0e \x0e"}, AliasCase{"", "C", "\x0e \x0e \x0e"},
                    AliasCase{"", "F9", "\x0e \x0e \x0e"}, AliasCase{"", "Ctrl+F6", "\x0e \x0e \x0e"},
                    AliasCase{"", "q", "\x08 \x1b KTSONG.SND"}, AliasCase{"", "Q", "\x08 \x1b KTSONG.SND"},
                    AliasCase{"", "PgDn", "\x08 \x1b KTSONG.SND"},
                    AliasCase{"", "Alt+F10", "\x08 \x1b KTSONG.SND"}, AliasCase{"", "i", "Imprimir datos"},
                    AliasCase{"", "I", "Imprimir datos"}, AliasCase{"", "PgUp", "Imprimir datos"},
                    AliasCase{"", "Alt+F2", "Imprimir datos"}, AliasCase{"", "o", "Cambiar de fichero"},
                    AliasCase{"", "Alt+F8", "Cambiar de fichero"}, AliasCase{"Right", "Ins", "Insertar nota"},
                    AliasCase{"Right", "R", "Insertar nota"}, AliasCase{"Right", "r", "Insertar nota"},
                    AliasCase{"Right", "Backspace", "Borrar nota"}, AliasCase{"Right", "Ctrl+H", "Borrar nota"},
                    AliasCase{"Up", "Ctrl+Z", "Deshacer"}, AliasCase{"Up", "#0 #26", "Deshacer"},
                    AliasCase{"Up Ctrl+Z", "Ctrl+Y", "Rehacer"}, AliasCase{"Up Ctrl+Z", "Alt+P", "Rehacer"},
                    AliasCase{"Right", "#0", "\x1a"}, AliasCase{"Right", "Enter", "\x1a"}),
    [](const auto& i) { return caseName(i.index, std::string(i.param.before) + " " + i.param.key); });
// clang-format on

TEST(TuneditModes, CaptionsFollowTheMode) {
  Editor e;
  const auto r = e.run("d " + e.snapToken("d.png") + " Ctrl+F9 " + e.snapToken("f.png") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  expectCaptions(e.snap("d.png"), 3, 15);
  expectCaptions(e.snap("f.png"), 15, 3);
}

}  // namespace
}  // namespace tunedittest
