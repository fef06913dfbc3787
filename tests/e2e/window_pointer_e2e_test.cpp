// The mouse in a real window, moved and clicked with xdotool: through the
// window's scale and centring, in a window of its own size, a window made
// larger and in full screen, paint draws what the headless run of the same
// screen pixels as ptr: tokens draws, a drag beyond the picture taken at its
// edge; and tunedit's notes set by the mouse are the headless run's.
#include <string>
#include <vector>

#include "window_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Pixel {
  int x, y;  // screen pixels
};

std::string token(const char* action, Pixel p) {
  return std::string("ptr:") + action + ":" + std::to_string(p.x) + "," + std::to_string(p.y) + " ";
}

// How the window shows the screen: at which scale, from which corner of the window.
struct Shown {
  int scale, left, top;
};

class WindowPointer : public WindowTest {
 protected:
  // The root point over the middle of a screen pixel.
  std::vector<std::string> over(Pixel p, const Shown& s) {
    const XSession::Geometry g = x_.geometry(window_);
    return {"mousemove", std::to_string(g.x + s.left + p.x * s.scale + s.scale / 2),
            std::to_string(g.y + s.top + p.y * s.scale + s.scale / 2)};
  }
  void mouse(const std::vector<std::string>& args) {
    std::string error;
    ASSERT_TRUE(runXdotool(x_, args, &error)) << error;
  }
  // A drag through the pixels, the button held from the first to the last.
  void drag(const std::vector<Pixel>& path, const Shown& s) {
    mouse(over(path.front(), s));
    mouse({"mousedown", "1"});
    for (size_t i = 1; i < path.size(); ++i) mouse(over(path[i], s));
    mouse({"mouseup", "1"});
  }
  void click(Pixel p, const Shown& s) {
    mouse(over(p, s));
    mouse({"click", "1"});
  }
};

enum class Placing { kItsOwnSize, kLarger, kFullScreen };

class PaintByMouse : public WindowPointer, public testing::WithParamInterface<Placing> {};

TEST_P(PaintByMouse, DrawsWhatTheSamePixelsDrawHeadless) {
  std::string error;
  ASSERT_TRUE(x_.startWindowManager(error)) << error;
  // A line by a drag, another by two clicks, a rectangle dragged past the
  // picture's corner, the pen's stroke through three points.
  const Pixel a{200, 100}, m{260, 150}, b{330, 200}, c{90, 380}, d{500, 60}, e{420, 300}, pen1{150, 250},
      pen2{190, 230}, pen3{230, 290};
  const std::string keys = "x F4 Right Esc F5 ", rectangle = "Esc F4 Right*3 Esc F5 ", pen = "Esc F4 Left*4 Esc F5 ";
  const std::string byTokens = keys + token("down", a) + token("move", m) + token("move", b) + token("up", b) +
                               token("down", c) + token("up", c) + token("down", d) + token("up", d) + rectangle +
                               token("down", e) + token("move", {639, 479}) + token("up", {639, 479}) + pen +
                               token("down", pen1) + token("move", pen2) + token("move", pen3) + token("up", pen3);
  const fs::path snap = dir_ / "headless.png";
  const kttest::RunResult headless =
      runHeadless("paint", byTokens + "snap:" + snap.string() + " Esc F4 Left Esc", {}, {}, dir_.path());
  ASSERT_EQ(headless.status, 0) << headless.err;
  const kttest::Screen want = readSnap(snap);
  ASSERT_TRUE(want.ok());

  Child paint;
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, {{"KT_SEED", "7"}}));
  const XSession::Geometry g0 = x_.geometry(window_);
  ASSERT_EQ(g0.width, 1280) << "the window did not open at scale 2";
  Shown shown{2, 0, 0};
  if (GetParam() == Placing::kLarger) {
    // All of it on the screen, where it can be read.
    ASSERT_TRUE(runXdotool(x_, {"windowmove", std::to_string(window_), "0", "0"}, &error)) << error;
    ASSERT_TRUE(runXdotool(x_, {"windowsize", std::to_string(window_), "1500", "1100"}, &error)) << error;
    ASSERT_TRUE(pollUntil([&] { return x_.geometry(window_).width == 1500; }, 10s)) << "the window kept its size";
    shown = {2, (1500 - 1280) / 2, (1100 - 960) / 2};
  } else if (GetParam() == Placing::kFullScreen) {
    ASSERT_NO_FATAL_FAILURE(type("F11"));
    ASSERT_TRUE(pollUntil([&] { return x_.geometry(window_).width == screenWidth_; }, 10s)) << "no full screen";
    shown = {2, (screenWidth_ - 1280) / 2, (screenHeight_ - 960) / 2};
  }
  ASSERT_NO_FATAL_FAILURE(type(keys));
  drag({a, m, b}, shown);
  click(c, shown);
  click(d, shown);
  ASSERT_NO_FATAL_FAILURE(type(rectangle));
  // Past the picture's corner: beyond the window, or on full screen's black border.
  const XSession::Geometry g = x_.geometry(window_);
  mouse(over(e, shown));
  mouse({"mousedown", "1"});
  mouse({"mousemove", std::to_string(g.x + g.width + 40), std::to_string(g.y + g.height + 40)});
  mouse({"mouseup", "1"});
  ASSERT_NO_FATAL_FAILURE(type(pen));
  drag({pen1, pen2, pen3}, shown);
  expectPicture(want, "the drawing by the mouse");
  ASSERT_NO_FATAL_FAILURE(type("Esc F4 Left Esc"));
  EXPECT_EQ(exitStatus(paint), 0) << errors("paint");
}

INSTANTIATE_TEST_SUITE_P(Placed, PaintByMouse,
                         testing::Values(Placing::kItsOwnSize, Placing::kLarger, Placing::kFullScreen),
                         [](const testing::TestParamInfo<Placing>& p) {
                           return p.param == Placing::kItsOwnSize ? "ItsOwnSize"
                                  : p.param == Placing::kLarger   ? "Larger"
                                                                  : "FullScreen";
                         });

// A melody drawn with the mouse: the same notes as the headless run's.
TEST_F(WindowPointer, TuneditSavesTheNotesTheMouseSet) {
  const std::vector<Pixel> path = {{100, 300}, {100, 250}, {180, 120}, {260, 400}};
  std::string byTokens = "D " + token("down", {60, 430}) + token("move", {600, 430}) + token("up", {600, 430}) + "F ";
  byTokens += token("down", path[0]);
  for (size_t i = 1; i < path.size(); ++i) byTokens += token("move", path[i]);
  byTokens += token("up", path.back()) + "q";
  kttest::writeFile(dir_ / "KTSONG.SND", "");
  const kttest::RunResult headless = runHeadless("tunedit", byTokens + " Esc", {"SONG"}, {}, dir_.path());
  ASSERT_EQ(headless.status, 0) << headless.err;
  const std::string want = kttest::readFile(dir_ / "KTSONG.SND");
  ASSERT_GT(want.size(), 400u * 8) << "the drag set fewer notes than it passed";
  kttest::writeFile(dir_ / "KTSONG.SND", "");

  Child tunedit;
  ASSERT_NO_FATAL_FAILURE(launch(tunedit, "tunedit", {"SONG"}));
  const Shown shown{2, 0, 0};
  ASSERT_NO_FATAL_FAILURE(type("D"));
  drag({{60, 430}, {600, 430}}, shown);
  ASSERT_NO_FATAL_FAILURE(type("F"));
  drag(path, shown);
  ASSERT_NO_FATAL_FAILURE(type("q"));
  EXPECT_TRUE(pollUntil([&] { return kttest::readFile(dir_ / "KTSONG.SND") == want; }, 10s))
      << "the window's melody is not the headless run's";
  ASSERT_NO_FATAL_FAILURE(type("Esc"));
  EXPECT_EQ(exitStatus(tunedit), 0) << errors("tunedit");
}

}  // namespace
}  // namespace e2e
