// tunedit in a real window on the demo melody: the saved file, the printed
// listing and the screen are those of the headless run of the same keys.
#include <filesystem>

#include "window_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// On note 4: steps of 20 and of 1 in frequency mode, then in duration mode;
// on note 5 the duration and the frequency of note 4 copied; back to
// note 3, save and print.
const std::string kEditing = "Right*3 Up Up ; ; Down < d Up ; ; Right a f a Left*2 q i";

class TuneditWindow : public WindowTest {};

TEST_F(TuneditWindow, SavesPrintsAndShowsWhatTheHeadlessRunDoes) {
  const fs::path headlessDir = dir_ / "headless", windowDir = dir_ / "window";
  for (const fs::path& d : {headlessDir, windowDir}) {
    fs::create_directories(d);
    copyExamples(d);
  }
  const std::string demo = kttest::readFile(headlessDir / "KTDEMO.SND");
  ASSERT_FALSE(demo.empty());

  const fs::path snap = dir_ / "headless.png";
  const kttest::RunResult headless = runHeadless("tunedit", kEditing + " snap:" + snap.string() + " Esc", {"DEMO"},
                                                 {{"KT_PRINTER", (headlessDir / "printer.txt").string()}}, headlessDir);
  ASSERT_EQ(headless.status, 0) << headless.err;
  const kttest::Screen want = readSnap(snap);
  ASSERT_TRUE(want.ok());
  const std::string saved = kttest::readFile(headlessDir / "KTDEMO.SND");
  ASSERT_NE(saved, demo) << "the keys changed nothing";
  ASSERT_EQ(saved.size(), demo.size());

  Child tunedit;
  ASSERT_NO_FATAL_FAILURE(
      launch(tunedit, "tunedit", {"DEMO"}, {{"KT_PRINTER", (windowDir / "printer.txt").string()}}, windowDir));
  ASSERT_NO_FATAL_FAILURE(type(kEditing));
  expectPicture(want, "the edited melody");
  ASSERT_NO_FATAL_FAILURE(type("Esc"));
  EXPECT_EQ(exitStatus(tunedit), 0) << errors("tunedit", windowDir);
  EXPECT_EQ(kttest::readFile(windowDir / "KTDEMO.SND"), saved);
  EXPECT_EQ(kttest::readFile(windowDir / "printer.txt"), kttest::readFile(headlessDir / "printer.txt"));
}

// A key pressed while the 30 s demo melody plays stops it after the note
// that sounds and is then carried out: the screen is the headless run's,
// in which the key is waiting from the start, whichever note it stopped.
TEST_F(TuneditWindow, AKeyStopsThePlayback) {
  copyExamples(dir_.path());
  const fs::path snap = dir_ / "headless.png";
  const kttest::RunResult headless =
      runHeadless("tunedit", "c Right snap:" + snap.string() + " Esc", {"DEMO"}, {}, dir_.path());
  ASSERT_EQ(headless.status, 0) << headless.err;
  const kttest::Screen want = readSnap(snap);
  ASSERT_TRUE(want.ok());

  Child tunedit;
  ASSERT_NO_FATAL_FAILURE(launch(tunedit, "tunedit", {"DEMO"}));
  const kttest::Screen before = unscaledShot();
  ASSERT_NO_FATAL_FAILURE(type("c"));
  ASSERT_TRUE(pollUntil(
      [&] {
        const kttest::Screen now = unscaledShot();
        return now.ok() && now.pixels != before.pixels;
      },
      10s))
      << "the melody did not start";
  ASSERT_NO_FATAL_FAILURE(type("Right"));
  expectPicture(want, "the playback stopped and the cursor on note 2");
  ASSERT_NO_FATAL_FAILURE(type("Esc"));
  EXPECT_EQ(exitStatus(tunedit, 5s), 0) << errors("tunedit");
}

}  // namespace
}  // namespace e2e
