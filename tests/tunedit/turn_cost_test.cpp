// The editor driven in-process from a fresh record, counting the pixels each
// turn writes: the message line costs its bar and its glyphs, and only when
// it is due.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/platform.h"
#include "platform/process/settings.h"
#include "platform/raster/raster.h"
#include "platform/seam/backend.h"
#include "tunedit/commands.h"
#include "tunedit/editor_state.h"

namespace {

uint64_t turnCost(tunedit::EditorState& s, uint16_t key) {
  const uint64_t before = kt::screen().pixelWrites;
  s.lastKey = key;
  tunedit::commandTurn(s);
  return kt::screen().pixelWrites - before;
}

uint64_t glyphPixels(const std::string& text) {
  uint64_t n = 0;
  for (unsigned char c : text)
    for (int row = 0; row < 8; ++row) n += __builtin_popcount(raster::glyph(c)[row]);
  return n;
}

constexpr uint64_t kMessageBar = 600 * 18;

TEST(TuneditTurnCost, MessageLineDrawnOnlyWhenDue) {
  char name[] = "tunedit";
  char* argv[] = {name, nullptr};
  kt::startPlatform(kt::headlessSettings("Esc"), 1, argv, "tunedit");
  static tunedit::EditorState s;
  tunedit::startUp(s);
  turnCost(s, 0);  // the first turn draws "Inicio de programa"

  // Moving right twice draws the arrow once.
  const uint64_t right1 = turnCost(s, 77), right2 = turnCost(s, 77);
  EXPECT_GE(right1, right2 + kMessageBar);
  EXPECT_LE(right1, right2 + kMessageBar + glyphPixels("\x1a") + 64);  // note digits differ
  turnCost(s, 71);                                                     // back to note 1

  // The same limit message twice on the same note: identical turns but
  // for the message.
  const uint64_t min1 = turnCost(s, 60), min2 = turnCost(s, 60);
  EXPECT_EQ(min1 - min2, kMessageBar + glyphPixels("Frecuencia m\xa1nima"));
  const uint64_t quiet = turnCost(s, 'z');
  EXPECT_EQ(quiet, min2);

  // After the change of file the message is drawn at every turn.
  turnCost(s, 'o');
  const uint64_t z1 = turnCost(s, 'z'), z2 = turnCost(s, 'z');
  EXPECT_EQ(z1, z2);
  EXPECT_EQ(z1 - quiet, kMessageBar + glyphPixels("Cambiar de fichero"));
  EXPECT_EQ(s.shownMessage, "Cambiar de fichero");
}

}  // namespace
