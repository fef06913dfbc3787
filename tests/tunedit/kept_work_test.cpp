// What the machine keeps of unsaved edits between two keys (where a program
// can be ended without its end action, as a browser ends a tab): the melody
// as a save would write it, only while there are edits, with the graphics'
// viewport left as the program had it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/bgi.h"
#include "platform/platform.h"
#include "platform/process/runtime.h"
#include "platform/process/settings.h"
#include "platform/raster/raster.h"
#include "platform/seam/backend.h"
#include "support/run_program.h"
#include "tunedit/commands.h"
#include "tunedit/editor_state.h"
#include "tunedit/recovery.h"

namespace {

namespace fs = std::filesystem;

tunedit::EditorState editor;

void turn(uint16_t key) {
  editor.lastKey = key;
  tunedit::commandTurn(editor);
}

// (the keys, a turn each; whether a save now would write other records). A
// fresh melody's notes are of 0 ms: d edits the durations, so that Up counts.
struct KeepCase {
  const char* name;
  std::vector<uint16_t> keys;
  bool kept;
};

constexpr uint16_t kRight = 77, kLeft = 75, kUp = 72, kDown = 80, kF1 = 59;

const KeepCase kCases[] = {
    {"NoEdits", {kRight, kRight, kLeft}, false},
    {"AnEdit", {'d', kUp}, true},
    {"AnEditTakenBack", {'d', kUp, kDown}, false},
    {"AnEditSaved", {'d', kUp, 'q'}, false},
    {"AnEditAfterASave", {'d', kUp, 'q', kRight, kUp, kF1}, true},
};

TEST(TuneditKeptWork, IsWhatASaveWritesAndOnlyWhileThereAreEdits) {
  kttest::TempDir dir;
  fs::current_path(dir.path());
  char name[] = "tunedit";
  char* argv[] = {name, nullptr};
  for (const KeepCase& c : kCases) {
    SCOPED_TRACE(c.name);
    kt::startPlatform(kt::headlessSettings("Esc"), 1, argv, "tunedit");
    editor = tunedit::EditorState{};
    tunedit::startUp(editor);
    kt::setKeepWorkAction([](const std::string& path) { return tunedit::keepUnsavedEdits(editor, path); });
    for (uint16_t key : c.keys) turn(key);
    bgi::SetViewPort(10, 20, 300, 200, false);  // the program's, in the middle of a drawing
    const std::string kept = (dir.path() / (std::string(c.name) + ".kept")).string();
    EXPECT_EQ(kt::keepWork(kept), c.kept);
    EXPECT_EQ(fs::exists(kept), c.kept);
    const raster::Viewport v = kt::screen().view;
    EXPECT_TRUE(v.left == 10 && v.top == 20 && v.right == 300 && v.bottom == 200 && !v.clip);
    if (c.kept) {
      const std::string saved = (dir.path() / (std::string(c.name) + ".saved")).string();
      ASSERT_FALSE(melody::saveMelodyAs(editor.melody, saved));
      EXPECT_EQ(kttest::readFile(kept), kttest::readFile(saved));
    }
  }
}

TEST(KeptWork, WithoutAnActionNothingIsKept) {
  kttest::TempDir dir;
  char name[] = "tunedit";
  char* argv[] = {name, nullptr};
  kt::startPlatform(kt::headlessSettings("Esc"), 1, argv, "tunedit");
  EXPECT_FALSE(kt::keepWork((dir.path() / "kept").string()));
  EXPECT_FALSE(fs::exists(dir.path() / "kept"));
}

// paint reads its picture through a viewport of its own: the one the
// program had between its two drawing calls is back after.
TEST(KeptWork, TheProgramsViewportStaysAsItWas) {
  kttest::TempDir dir;
  char name[] = "tunedit";
  char* argv[] = {name, nullptr};
  kt::startPlatform(kt::headlessSettings("Esc"), 1, argv, "tunedit");
  int16_t driver = bgi::Detect, mode = 0;
  bgi::InitGraph(driver, mode, "");
  kt::setKeepWorkAction([](const std::string&) {
    bgi::SetViewPort(66, 1, 638, 393, true);
    return true;
  });
  bgi::SetViewPort(10, 20, 300, 200, false);
  EXPECT_TRUE(kt::keepWork((dir.path() / "kept").string()));
  const raster::Viewport v = kt::screen().view;
  EXPECT_TRUE(v.left == 10 && v.top == 20 && v.right == 300 && v.bottom == 200 && !v.clip);
}

}  // namespace
