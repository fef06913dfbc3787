// The window on screens of every size, under a window manager: the scale it
// opens at, its minimum size, sharp scaling, and the scale and full screen
// it remembers between runs.
#include <algorithm>
#include <filesystem>
#include <map>

#include "window_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The part up to "state" must match the XDG_STATE_HOME that launch sets.
std::string stateFile(const kttest::TempDir& dir) { return (dir / "state" / "ktsuite" / "window").string(); }

// Waits until the window has the size.
bool sizeBecomes(XSession& x, unsigned long window, int width, int height) {
  // A size change passes through the window manager and the program, so it shows up some time
  // after the request and has to be polled for.
  return pollUntil(
      [&] {
        const XSession::Geometry g = x.geometry(window);
        return g.width == width && g.height == height;
      },
      10s);
}

// Success means only that xdotool ended with status 0; follow it with sizeBecomes or another poll
// before relying on the new size.
bool resize(XSession& x, unsigned long window, int width, int height, std::string& error) {
  return runXdotool(x, {"windowsize", std::to_string(window), std::to_string(width), std::to_string(height)}, &error);
}

// A window test on a screen of its own size, under the window manager.
class SizedScreen : public WindowTest {
 protected:
  // Runs the base SetUp from inside the test body, because the server takes its size from
  // screenWidth_ and screenHeight_ when it starts. Each test calls this once, before launch.
  void startOn(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
    ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
    // A skip in SetUp only returns from that function, so it is checked here, and again in each
    // test after startOn returns.
    if (testing::Test::IsSkipped()) return;
    std::string error;
    ASSERT_TRUE(x_.startWindowManager(error)) << error;
  }
  void SetUp() override {}  // each test chooses its screen
};

struct ScreenCase {
  int width, height, scale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScreenCase.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class StartScale : public SizedScreen, public testing::WithParamInterface<ScreenCase> {};

// The expected scale is the smaller of the two whole quotients: 1920x1080 gives min(1920/640,
// 1080/480) = min(3, 2) = 2, hence a window of 1280x960. On 1366x768 the width would allow 2 but
// the height only 1.
TEST_P(StartScale, IsTheLargestThatFitsTheScreen) {
  const ScreenCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(startOn(c.width, c.height));
  if (IsSkipped()) return;
  Child paint;
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, {{"KT_SEED", "7"}}));
  const XSession::Geometry g = x_.geometry(window_);
  EXPECT_EQ(g.width, c.scale * 640);
  EXPECT_EQ(g.height, c.scale * 480);
  const Unscaled u = unscale(x_.screenshot(window_));
  EXPECT_TRUE(u.ok) << u.why;
  EXPECT_EQ(u.scale, c.scale);
  // The state file is read only after the program has ended, since the test expects it to be
  // written by then.
  x_.requestClose(window_);
  EXPECT_EQ(exitStatus(paint), 0) << errors("paint");
  // A first run remembers the scale it had.
  EXPECT_EQ(kttest::readFile(stateFile(dir_)), "scale " + std::to_string(c.scale) + "\nfullscreen 0\n");
}

INSTANTIATE_TEST_SUITE_P(Screens, StartScale,
                         testing::Values(ScreenCase{1366, 768, 1}, ScreenCase{1920, 1080, 2}, ScreenCase{2560, 1600, 3},
                                         ScreenCase{3840, 2160, 4}),
                         [](const auto& i) {
                           // Test names may hold only letters, digits and underscores, so the
                           // sizes are joined by an "x".
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

// What the state file holds, and KT_SCALE, decide the scale of the next run.
struct RememberCase {
  const char* name;
  const char* state;         // nullptr: no file
  const char* scaleSetting;  // nullptr: not set
  // The scale seen on the screen, which in full screen can differ from the one in the state file.
  int scale;
  bool fullScreen;
  const char* stateAfter;  // the file after the run closes
};

void PrintTo(const RememberCase& c, std::ostream* os) { *os << c.name; }

class Remembered : public SizedScreen, public testing::WithParamInterface<RememberCase> {};

TEST_P(Remembered, StateFileAndSettingChooseTheStart) {
  const RememberCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(startOn(2560, 1600));
  if (IsSkipped()) return;
  if (c.state) {
    // The temporary directory starts without the state folders, so they are made before the file
    // is written, and both before the program starts.
    fs::create_directories(fs::path(stateFile(dir_)).parent_path());
    kttest::writeFile(stateFile(dir_), c.state);
  }
  std::map<std::string, std::string> env{{"KT_SEED", "7"}};
  // A null setting leaves the variable out of the environment altogether, which is not the same as
  // setting it to an empty text.
  if (c.scaleSetting) env["KT_SCALE"] = c.scaleSetting;
  Child paint;
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, env));
  // In full screen the window measures 2560x1600 whatever the scale. The picture inside is then
  // 1920x1440 at scale 3, with margins of 320 at each side and 80 above and below.
  if (c.fullScreen) {
    EXPECT_TRUE(sizeBecomes(x_, window_, 2560, 1600)) << "not full screen";
  } else {
    const XSession::Geometry g = x_.geometry(window_);
    EXPECT_EQ(g.width, c.scale * 640);
    EXPECT_EQ(g.height, c.scale * 480);
  }
  std::string why;
  // The window can reach its size before the picture is redrawn, so the scale is polled for
  // instead of read once.
  EXPECT_TRUE(pollUntil(
      [&] {
        const Unscaled u = unscale(x_.screenshot(window_));
        why = u.why;
        return u.ok && u.scale == c.scale;
      },
      10s))
      << why;
  x_.requestClose(window_);
  EXPECT_EQ(exitStatus(paint), 0) << errors("paint");
  EXPECT_EQ(kttest::readFile(stateFile(dir_)), c.stateAfter);
}

// The largest scale on 2560x1600 is min(4, 3) = 3. So a remembered 5 and the unreadable "lots"
// both start at 3 and leave "scale 3" in the file. The full screen row shows 3 but keeps its
// remembered 2. The two rows with KT_SCALE expect the run to leave the state as it found it.
INSTANTIATE_TEST_SUITE_P(
    Runs, Remembered,
    testing::Values(
        RememberCase{"RememberedScale", "scale 1\nfullscreen 0\n", nullptr, 1, false, "scale 1\nfullscreen 0\n"},
        RememberCase{"RememberedFullScreen", "scale 2\nfullscreen 1\n", nullptr, 3, true, "scale 2\nfullscreen 1\n"},
        RememberCase{"TooLargeForThisScreen", "scale 5\nfullscreen 0\n", nullptr, 3, false, "scale 3\nfullscreen 0\n"},
        RememberCase{"DamagedFile", "scale lots\n", nullptr, 3, false, "scale 3\nfullscreen 0\n"},
        RememberCase{"SettingWins", "scale 1\nfullscreen 1\n", "2", 2, false, "scale 1\nfullscreen 1\n"},
        RememberCase{"SettingLeavesNoFile", nullptr, "1", 1, false, ""}),
    [](const auto& i) { return std::string(i.param.name); });

// Full screen and a new size are remembered when the program ends.
TEST_F(SizedScreen, FullScreenIsRememberedForTheNextRun) {
  ASSERT_NO_FATAL_FAILURE(startOn(1920, 1080));
  if (IsSkipped()) return;
  Child paint;
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, {{"KT_SEED", "7"}}));
  ASSERT_NO_FATAL_FAILURE(type("F11"));
  ASSERT_TRUE(sizeBecomes(x_, window_, 1920, 1080)) << "F11 did not fill the screen";
  x_.requestClose(window_);
  ASSERT_EQ(exitStatus(paint), 0) << errors("paint");
  // The scale of the window is kept beside the full screen flag; the second run needs it to return
  // to the right size.
  EXPECT_EQ(kttest::readFile(stateFile(dir_)), "scale 2\nfullscreen 1\n");

  // This run uses the same dir_ and so finds the state file of the first. Its output files are
  // truncated on start, so errors() now tells of this run alone.
  Child again;
  ASSERT_NO_FATAL_FAILURE(launch(again, "paint", {}, {{"KT_SEED", "7"}}));
  EXPECT_TRUE(sizeBecomes(x_, window_, 1920, 1080)) << "the second run did not start full screen";
  ASSERT_NO_FATAL_FAILURE(type("F11"));
  // Scale 2 means 2 * 640 = 1280 by 2 * 480 = 960.
  EXPECT_TRUE(sizeBecomes(x_, window_, 1280, 960)) << "F11 did not bring the window back at scale 2";
  x_.requestClose(window_);
  ASSERT_EQ(exitStatus(again), 0) << errors("paint");
  EXPECT_EQ(kttest::readFile(stateFile(dir_)), "scale 2\nfullscreen 0\n");
}

TEST_F(SizedScreen, DoesNotShrinkBelowTheScreen) {
  ASSERT_NO_FATAL_FAILURE(startOn(1600, 1200));
  if (IsSkipped()) return;
  Child paint;
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, {{"KT_SEED", "7"}}));
  // On this screen the window opens at scale 2, 1280x960, well away from the minimum, so a change
  // of width proves that the request had an effect.
  const XSession::Geometry before = x_.geometry(window_);
  std::string error;
  ASSERT_TRUE(resize(x_, window_, 400, 300, error)) << error;
  XSession::Geometry g;
  EXPECT_TRUE(pollUntil(
      [&] {
        g = x_.geometry(window_);
        // Without the comparison with the old width the poll would succeed at once on the window
        // that had not been resized yet.
        return g.width != before.width && g.width >= 640 && g.height >= 480;
      },
      10s))
      << "the window is " << g.width << "x" << g.height;
  // Whatever the window manager did first, it ends at the minimum.
  EXPECT_TRUE(sizeBecomes(x_, window_, 640, 480))
      << "the window is " << x_.geometry(window_).width << "x" << x_.geometry(window_).height;
  // 640x480 is the smallest size unscale accepts, here at scale 1 with no margins, so the whole
  // picture must still be there.
  const Unscaled u = unscale(x_.screenshot(window_));
  EXPECT_TRUE(u.ok) << u.why;
}

// Sharp scaling: every window pixel whose neighbourhood in the framebuffer
// is one colour shows that colour, the 4:3 rectangle fills the window's
// height (or width), and only the bars beside it are black.
std::string sharpMismatch(const kttest::Screen& shot, const kttest::Screen& want) {
  // An empty result means a match; otherwise it is the text for the failure message.
  if (!shot.ok()) return "no picture";
  // The largest 4:3 rectangle, centred.
  int w = shot.width, h = shot.width * 480 / 640;
  // The full width is tried first and the height takes over when that is too tall. At 1000x700 the
  // width asks for h = 750, so h becomes 700 and w 700 * 640 / 480 = 933, with a left bar of 33.
  // At 1600x1200 the picture fills everything.
  if (h > shot.height) {
    h = shot.height;
    w = shot.height * 640 / 480;
  }
  const int ox = (shot.width - w) / 2, oy = (shot.height - h) / 2;
  // checked counts the pixels that could be judged, bars included. At least three quarters must
  // be, which is 525000 of the 700000 at 1000x700; otherwise a match would say too little.
  long checked = 0, wrong = 0;
  std::string first;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      const int got = shot.at(x, y);
      // Stays -1 for a pixel near a colour edge, where scaling may blend neighbours and no single
      // colour can be demanded.
      int expected = -1;
      if (x < ox || x >= ox + w || y < oy || y >= oy + h) {
        expected = 0;
      } else {
        // Adding 0.5 maps the centre of the window pixel and keeps the result in range. With w =
        // 933 the first column gives 0.5 * 640 / 933, so 0, and the last gives 932.5 * 640 / 933,
        // so 639.
        const int sx = static_cast<int>((x - ox + 0.5) * 640 / w), sy = static_cast<int>((y - oy + 0.5) * 480 / h);
        const int c = want.at(sx, sy);
        bool uniform = true;
        // Looks at the 3x3 block around the source pixel; the first different colour ends both
        // loops. At the border clamp repeats the edge pixel, so border pixels can be judged too.
        for (int dy = -1; dy <= 1 && uniform; ++dy)
          for (int dx = -1; dx <= 1 && uniform; ++dx) {
            const int nx = std::clamp(sx + dx, 0, 639), ny = std::clamp(sy + dy, 0, 479);
            uniform = want.at(nx, ny) == c;
          }
        if (uniform) expected = c;
      }
      if (expected < 0) continue;
      ++checked;
      // wrong goes up for each bad pixel, but only the first one is described.
      if (got != expected && wrong++ == 0)
        first = "(" + std::to_string(x) + "," + std::to_string(y) + ") is " + std::to_string(got) + ", expected " +
                std::to_string(expected);
    }
  if (wrong > 0) return std::to_string(wrong) + " of " + std::to_string(checked) + " pixels wrong, the first " + first;
  // Most of the picture is flat colour: a blurred or shifted picture fails above.
  if (checked < static_cast<long>(shot.width) * shot.height * 3 / 4)
    return "only " + std::to_string(checked) + " pixels checked";
  return "";
}

// Polls until the window shows the picture sharply scaled to its size.
void expectSharp(XSession& x, unsigned long window, int width, int height, const kttest::Screen& want,
                 const std::string& what) {
  std::string why;
  const bool shown = pollUntil(
      [&] {
        const kttest::Screen shot = x.screenshot(window);
        // The size is checked before the pixels, because a picture sharply scaled to the old size
        // would otherwise pass. A failed shot goes on to sharpMismatch, which reports it.
        why = shot.ok() && (shot.width != width || shot.height != height) ? "wrong size" : sharpMismatch(shot, want);
        return why.empty();
      },
      10s);
  EXPECT_TRUE(shown) << what << ": " << why;
}

// Through the window surface, or SDL's renderer as a user may name it.
class SharpScreen : public SizedScreen, public testing::WithParamInterface<const char*> {};

TEST_P(SharpScreen, SharpScalingFillsAnOddWindowAndTheFullScreen) {
  ASSERT_NO_FATAL_FAILURE(startOn(1600, 1200));
  if (IsSkipped()) return;
  // The reference pictures are made headless before the window opens. The second script of each
  // only has to end the program; with the colour selector open that takes one more Esc.
  const kttest::Screen menu = paintPictureAfter("x", "Esc F4 Left Esc", dir_.path());
  const kttest::Screen colours = paintPictureAfter("x F1", "Esc Esc F4 Left Esc", dir_.path());
  ASSERT_TRUE(menu.ok() && colours.ok());

  Child paint;
  std::map<std::string, std::string> env{{"KT_SEED", "7"}, {"KT_SCALING", "sharp"}};
  // The empty parameter leaves SDL_RENDER_DRIVER unset.
  if (*GetParam()) env["SDL_RENDER_DRIVER"] = GetParam();
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, env));
  ASSERT_NO_FATAL_FAILURE(type("x"));
  // expectPicture needs a whole scale, so it serves only here, at 1280x960. The later sizes are no
  // whole multiple of 640x480 and go through expectSharp.
  ASSERT_NO_FATAL_FAILURE(expectPicture(menu, "the menu at scale 2"));
  std::string error;
  ASSERT_TRUE(resize(x_, window_, 1000, 700, error)) << error;
  ASSERT_TRUE(sizeBecomes(x_, window_, 1000, 700));
  expectSharp(x_, window_, 1000, 700, menu, "1000x700");
  // A change is redrawn where it reads the changed pixels, and matches the whole.
  ASSERT_NO_FATAL_FAILURE(type("F1"));
  expectSharp(x_, window_, 1000, 700, colours, "the colour selector at 1000x700");
  ASSERT_NO_FATAL_FAILURE(type("Esc"));
  expectSharp(x_, window_, 1000, 700, menu, "back at the menu at 1000x700");
  ASSERT_NO_FATAL_FAILURE(type("F11"));
  // Full screen is 2.5 times the picture in both directions: a fractional scale again, but without
  // bars.
  ASSERT_TRUE(sizeBecomes(x_, window_, 1600, 1200));
  expectSharp(x_, window_, 1600, 1200, menu, "full screen");
  ASSERT_NO_FATAL_FAILURE(type("F1"));
  expectSharp(x_, window_, 1600, 1200, colours, "the colour selector in full screen");
  ASSERT_NO_FATAL_FAILURE(type("Esc"));
  ASSERT_NO_FATAL_FAILURE(type("Esc F4 Left Esc"));
  EXPECT_EQ(exitStatus(paint), 0) << errors("paint");
  // These words on standard error fail the test even when each picture matched.
  EXPECT_EQ(errors("paint").find("without the renderer"), std::string::npos) << errors("paint");
}

// A generated test name must not be empty, so the empty driver is called "surface". The parameter
// is a C string, and its first character tells whether it is empty.
INSTANTIATE_TEST_SUITE_P(Drawn, SharpScreen, testing::Values("", "software"),
                         [](const testing::TestParamInfo<const char*>& p) {
                           return *p.param ? std::string(p.param) : std::string("surface");
                         });

}  // namespace
}  // namespace e2e
