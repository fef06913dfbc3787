// paint in a real window, typed at with xdotool: what the window shows is
// what the headless run of the same keys snaps, drawn through the window
// surface or through SDL's renderers.
#include <algorithm>
#include <map>
#include <string>

#include "window_fixture.h"

namespace e2e {
namespace {

// A key stops the demonstration; then colour 13 (light red) and pattern 3,
// a line, a rectangle and a filled box picked from right to left.
const std::string kDrawing =
    "x F1 Up*3 Esc F2 Right*2 Esc "
    "F4 Right Esc F5 Enter Right*40 Down*20 Enter Esc "
    "F4 Right*3 Esc F5 Right*30 Enter Right*60 Down*40 Enter Esc "
    "F4 Right Esc F5 Down*20 Enter Left*100 Down*30 Enter Esc";
const std::string kLeave = "F4 Right*2 Esc";  // from tool 6 to tool 8

bool drawingAreaShowsSomething(const kttest::Screen& s) {
  for (int y = 1; y <= 393; ++y)
    for (int x = 66; x <= 638; ++x)
      if (s.at(x, y) != 0) return true;
  return false;
}

// The window surface, or one of SDL's renderers as a user may name it.
class PaintWindow : public WindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(PaintWindow, DrawsWhatTheHeadlessRunSnapsAndLeavesWithStatusZero) {
#ifdef KT_SANITIZED
  // The GL driver is unloaded before the leak check, which then finds its
  // allocations and can't name them; the software renderer runs our code.
  if (std::string(GetParam()) == "opengl") GTEST_SKIP() << "the GL driver's own leaks, unnamed under LeakSanitizer";
#endif
  const auto snap = dir_ / "headless.png";
  const kttest::RunResult headless =
      runHeadless("paint", kDrawing + " snap:" + snap.string() + " " + kLeave, {}, {}, dir_.path());
  ASSERT_EQ(headless.status, 0) << headless.err;
  const kttest::Screen want = readSnap(snap);
  ASSERT_TRUE(want.ok());

  Child paint;
  std::map<std::string, std::string> env{{"KT_SEED", "7"}};
  if (*GetParam()) env["SDL_RENDER_DRIVER"] = GetParam();
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, env));
  // The demonstration draws in the drawing area until a key comes.
  EXPECT_TRUE(pollUntil([&] { return drawingAreaShowsSomething(unscaledShot()); }, 15s))
      << "the demonstration drew nothing";
  ASSERT_NO_FATAL_FAILURE(type(kDrawing));
  expectPicture(want, "the drawing");
  ASSERT_NO_FATAL_FAILURE(type(kLeave));
  EXPECT_EQ(exitStatus(paint), 0) << errors("paint");
  EXPECT_EQ(kttest::readFile(dir_ / "paint.stdout"), "");
  // The renderer asked for was the one that drew.
  EXPECT_EQ(errors("paint").find("without the renderer"), std::string::npos) << errors("paint");
}

INSTANTIATE_TEST_SUITE_P(Drawn, PaintWindow, testing::Values("", "software", "opengl"),
                         [](const testing::TestParamInfo<const char*>& p) {
                           return *p.param ? std::string(p.param) : std::string("surface");
                         });

}  // namespace
}  // namespace e2e
