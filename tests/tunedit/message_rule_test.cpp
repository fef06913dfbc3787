// The message line is drawn only when the message changed, except for the
// change-file message, which is drawn at every turn.
#include <gtest/gtest.h>

#include "editor_harness.h"

namespace tunedittest {
namespace {

TEST(TuneditMessageRule, UnchangedMessageIsNotDrawnOverChangedLine) {
  Editor e;
  // Slot 1 does not count, slot 2 does. The first playback draws the
  // message at slot 2 and blanks the line after it. The second is stopped
  // by the waiting "z" before any note sounds, so only the message rule
  // could bring the text back, and the message has not changed.
  e.writeMelody("KTSONG.SND", {{10, 0, 440, 440}, {440, 100, 418, 435}});
  const auto r = e.run("c pause:60000 c z " + e.snapToken("s.png") + " Right " + e.snapToken("r.png") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e.soundLog(), "sound 440\ndelay 100\nnosound\n");
  expectBlankMessageLine(e.snap("s.png"));
  expectMessageLine(e.snap("r.png"), "\x1a");
}

TEST(TuneditMessageRule, ChangeFileMessageRedrawnAfterClearing) {
  Editor e;
  const auto r =
      e.run("o " + e.snapToken("a.png") + " z " + e.snapToken("b.png") + " o " + e.snapToken("c.png") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : {"a.png", "b.png", "c.png"}) {
    const auto s = e.snap(name);
    expectMessageLine(s, "Cambiar de fichero");
    expectPositionBar(s, 1);
    expectNoteFields(s, 1, 10, 0);
  }
}

}  // namespace
}  // namespace tunedittest
