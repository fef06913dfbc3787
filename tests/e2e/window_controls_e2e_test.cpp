// What the window itself answers: its close button ends the editors with
// status 0 wherever they wait, F11 and Alt+Enter switch full screen, and
// Print Screen saves the screen as a PNG; none of these keys reaches the
// program.
#include <algorithm>
#include <filesystem>

#include "window_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

bool drawingAreaShowsSomething(const kttest::Screen& s) {
  if (!s.ok()) return false;
  for (int y = 1; y <= 393; ++y)
    for (int x = 66; x <= 638; ++x)
      if (s.at(x, y) != 0) return true;
  return false;
}

// The pictures that Print Screen saved in dir: program-YYYYMMDD-HHMMSS.png,
// with -N before the extension for a second one in the same second; only
// files that are complete.
std::vector<kttest::Screen> savedPictures(const fs::path& dir, const std::string& program) {
  std::vector<kttest::Screen> pictures;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    const size_t stamp = program.size() + 1;
    if (name.rfind(program + "-", 0) != 0 || name.size() < stamp + 19 || name[stamp + 8] != '-' ||
        name.substr(name.size() - 4) != ".png")
      continue;
    kttest::Screen s = kttest::readPng(entry.path());
    if (s.ok()) pictures.push_back(std::move(s));
  }
  return pictures;
}

enum class Ready {
  kAtOnce,           // the screen as it starts
  kDemonstration,    // paint's demonstration has drawn
  kHeadlessPicture,  // the picture of the headless run of the keys
  kScreenChanged,    // anything changed after the keys (a melody playing)
};

struct CloseCase {
  const char* name;
  const char* program;
  const char* keys;
  Ready ready;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseButton : public WindowTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseButton, EndsTheProgramWithStatusZero) {
  const CloseCase& c = GetParam();
  const std::vector<std::string> args =
      std::string(c.program) == "tunedit" ? std::vector<std::string>{"DEMO"} : std::vector<std::string>{};
  copyExamples(dir_.path());
  kttest::Screen want;
  if (c.ready == Ready::kHeadlessPicture) {
    const fs::path snap = dir_ / "headless.png";
    const kttest::RunResult r =
        runHeadless(c.program, std::string(c.keys) + " snap:" + snap.string(), args, {}, dir_.path());
    ASSERT_EQ(r.status, 3) << "the script should end in the program's wait: " << r.err;
    want = readSnap(snap);
    ASSERT_TRUE(want.ok());
  }

  Child program;
  ASSERT_NO_FATAL_FAILURE(launch(program, c.program, args, {{"KT_SEED", "7"}}));
  const kttest::Screen before = unscaledShot();
  if (*c.keys) {
    ASSERT_NO_FATAL_FAILURE(type(c.keys));
  }
  switch (c.ready) {
    case Ready::kAtOnce: break;
    case Ready::kDemonstration:
      ASSERT_TRUE(pollUntil([&] { return drawingAreaShowsSomething(unscaledShot()); }, 15s));
      break;
    case Ready::kHeadlessPicture: ASSERT_NO_FATAL_FAILURE(expectPicture(want, c.keys)); break;
    case Ready::kScreenChanged:
      ASSERT_TRUE(pollUntil(
          [&] {
            const kttest::Screen now = unscaledShot();
            return now.ok() && now.pixels != before.pixels;
          },
          15s))
          << "the keys changed nothing on the screen";
      break;
  }
  x_.requestClose(window_);
  EXPECT_EQ(exitStatus(program, 5s), 0) << errors(c.program);
  EXPECT_EQ(kttest::readFile(dir_ / (std::string(c.program) + ".stdout")), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Editors, CloseButton,
    testing::Values(CloseCase{"PaintDuringTheDemonstration", "paint", "", Ready::kDemonstration},
                    CloseCase{"PaintAtTheMenu", "paint", "x", Ready::kHeadlessPicture},
                    CloseCase{"PaintPickingAPoint", "paint", "x F4 Right Esc F5 Right", Ready::kHeadlessPicture},
                    CloseCase{"TuneditWaitingForAKey", "tunedit", "", Ready::kAtOnce},
                    CloseCase{"TuneditPlayingTheMelody", "tunedit", "c", Ready::kScreenChanged}),
    [](const auto& i) { return std::string(i.param.name); });
// clang-format on

// Unsaved edits when the window's editor ends, by its close button, with its
// display or with its window destroyed: the melody as it stands goes to the
// user's state folder, as a save would write it, and the melody file stays
// as it was.
struct EndWithEdits {
  const char* name;
  int status;
};

void PrintTo(const EndWithEdits& c, std::ostream* os) { *os << c.name; }

class UnsavedEdits : public WindowTest, public testing::WithParamInterface<EndWithEdits> {};

TEST_P(UnsavedEdits, AreKeptInTheStateFolder) {
  const std::string how = GetParam().name;
  copyExamples(dir_.path());
  const std::string demo = kttest::readFile(dir_ / "KTDEMO.SND");
  const std::string kEdits = "d Up Right Up";
  kttest::TempDir twin;
  copyExamples(twin.path());
  const fs::path snap = twin / "edited.png";
  ASSERT_EQ(runHeadless("tunedit", kEdits + " snap:" + snap.string() + " q Esc", {"DEMO"}, {}, twin.path()).status, 0);
  const std::string saved = kttest::readFile(twin / "KTDEMO.SND");
  ASSERT_NE(saved, demo);

  Child program;
  ASSERT_NO_FATAL_FAILURE(launch(program, "tunedit", {"DEMO"}, {{"XDG_STATE_HOME", (dir_ / "state").string()}}));
  ASSERT_NO_FATAL_FAILURE(type(kEdits));
  ASSERT_NO_FATAL_FAILURE(expectPicture(readSnap(snap), kEdits));
  if (how == "CloseButton") x_.requestClose(window_);
  if (how == "LostDisplay") x_.stopServer();
  if (how == "WindowDestroyed") {
    ASSERT_TRUE(runXdotool(x_, {"windowclose", std::to_string(window_)}));
  }
  EXPECT_EQ(exitStatus(program, 5s), GetParam().status) << errors("tunedit");

  const fs::path folder = dir_ / "state" / "ktsuite" / "recovered";
  ASSERT_TRUE(fs::is_directory(folder)) << errors("tunedit");
  std::vector<fs::path> kept;
  for (const auto& e : fs::directory_iterator(folder)) kept.push_back(e.path());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].filename().string().rfind("KTDEMO-", 0), 0u) << kept[0];
  EXPECT_EQ(kttest::readFile(kept[0]), saved);
  EXPECT_EQ(kttest::readFile(dir_ / "KTDEMO.SND"), demo);
  EXPECT_NE(errors("tunedit").find(kept[0].string()), std::string::npos) << errors("tunedit");
}

INSTANTIATE_TEST_SUITE_P(Ends, UnsavedEdits,
                         testing::Values(EndWithEdits{"CloseButton", 0}, EndWithEdits{"LostDisplay", 1},
                                         EndWithEdits{"WindowDestroyed", 0}),
                         [](const auto& i) { return std::string(i.param.name); });

// When the X server goes away (the session ends), the editors end at once
// with status 1 and say why, instead of hanging on the dead connection.
class LostDisplay : public WindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(LostDisplay, EndsTheProgram) {
  const std::string program = GetParam();
  copyExamples(dir_.path());
  Child child;
  ASSERT_NO_FATAL_FAILURE(
      launch(child, program, program == "tunedit" ? std::vector<std::string>{"DEMO"} : std::vector<std::string>{}));
  x_.stopServer();
  EXPECT_EQ(exitStatus(child, 5s), 1) << errors(program);
  EXPECT_NE(errors(program).find("connection to the display was lost"), std::string::npos) << errors(program);
}

INSTANTIATE_TEST_SUITE_P(Editors, LostDisplay, testing::Values("paint", "tunedit"));

// A window destroyed under the program (a window manager that kills it,
// `xdotool windowclose`) ends it as its close button does, with status 0 and
// one line that says what happened, and no dump of Xlib's.
class DestroyedWindow : public WindowTest, public testing::WithParamInterface<const char*> {};

TEST_P(DestroyedWindow, EndsTheProgramAsItsCloseButtonDoes) {
  const std::string program = GetParam();
  copyExamples(dir_.path());
  Child child;
  ASSERT_NO_FATAL_FAILURE(
      launch(child, program, program == "tunedit" ? std::vector<std::string>{"DEMO"} : std::vector<std::string>{}));
  std::string error;
  ASSERT_TRUE(runXdotool(x_, {"windowclose", std::to_string(window_)}, &error)) << error;
  EXPECT_EQ(exitStatus(child, 5s), 0) << errors(program);
  // The program's own lines (LeakSanitizer's list of its suppressions may follow them).
  const std::string said = errors(program);
  EXPECT_EQ(said.substr(0, said.find("---")), program + ": the window was destroyed from outside the program\n")
      << said;
}

INSTANTIATE_TEST_SUITE_P(Editors, DestroyedWindow, testing::Values("paint", "tunedit"));

// The window's keys, in the freehand pen with thick lines: a key that
// reached the pen would draw a thick dot at the cursor.
class WindowKeys : public WindowTest {};

TEST_F(WindowKeys, FullScreenAndPrintScreenStayInTheWindow) {
  const std::string kPen = "x F3 Down Esc F5";
  const fs::path penSnap = dir_ / "pen.png", liftedSnap = dir_ / "lifted.png";
  const kttest::RunResult headless =
      runHeadless("paint", kPen + " snap:" + penSnap.string() + " Del snap:" + liftedSnap.string() + " Esc F4 Left Esc",
                  {}, {}, dir_.path());
  ASSERT_EQ(headless.status, 0) << headless.err;
  const kttest::Screen pen = readSnap(penSnap), lifted = readSnap(liftedSnap);
  ASSERT_TRUE(pen.ok() && lifted.ok());

  // Full screen needs a window manager to be seen.
  std::string wmError;
  const bool managed = x_.startWindowManager(wmError);
  if (!managed)
    std::cout << "[   NOTE   ] " << wmError << ": full screen is switched but can't be seen (install evilwm)\n";

  Child paint;
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, {{"KT_SEED", "7"}}));
  ASSERT_NO_FATAL_FAILURE(type(kPen));
  ASSERT_NO_FATAL_FAILURE(expectPicture(pen, "the pen's start"));
  const XSession::Geometry windowed = x_.geometry(window_);

  ASSERT_NO_FATAL_FAILURE(type("F11"));
  if (managed) {
    EXPECT_TRUE(pollUntil(
        [&] {
          const XSession::Geometry g = x_.geometry(window_);
          return g.x == 0 && g.y == 0 && g.width == 1600 && g.height == 1200;
        },
        10s))
        << "F11 did not fill the screen";
    expectPicture(pen, "the full screen");  // at scale 2, centred on black
  }

  ASSERT_NO_FATAL_FAILURE(type("Print"));
  std::vector<kttest::Screen> saved;
  ASSERT_TRUE(pollUntil([&] { return !(saved = savedPictures(dir_.path(), "paint")).empty(); }, 10s))
      << "Print Screen saved no picture";
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].width, 640);
  EXPECT_EQ(saved[0].height, 480);
  EXPECT_EQ(compareScreens(saved[0], pen).first, "") << "the saved picture is not the screen";

  ASSERT_NO_FATAL_FAILURE(type("alt+Return"));
  if (managed) {
    EXPECT_TRUE(pollUntil(
        [&] {
          const XSession::Geometry g = x_.geometry(window_);
          return g.width == windowed.width && g.height == windowed.height;
        },
        10s))
        << "Alt+Enter did not bring the window back";
  }
  // The pen takes the next key as its first: had any of the window's keys
  // reached it, a thick dot would stand at the cursor.
  ASSERT_NO_FATAL_FAILURE(type("Del"));
  expectPicture(lifted, "the pen lifted");
  EXPECT_EQ(x_.geometry(window_).width, windowed.width);
  ASSERT_NO_FATAL_FAILURE(type("Esc F4 Left Esc"));
  EXPECT_EQ(exitStatus(paint), 0) << errors("paint");
}

// Two pictures taken within one second both stay.
TEST_F(WindowKeys, PrintScreenKeepsEveryPicture) {
  const fs::path menuSnap = dir_ / "menu.png", selectorSnap = dir_ / "selector.png";
  const kttest::RunResult headless =
      runHeadless("paint", "x snap:" + menuSnap.string() + " F1 snap:" + selectorSnap.string() + " Esc F4 Left Esc", {},
                  {}, dir_.path());
  ASSERT_EQ(headless.status, 0) << headless.err;
  const kttest::Screen menu = readSnap(menuSnap), selector = readSnap(selectorSnap);
  ASSERT_TRUE(menu.ok() && selector.ok());

  Child paint;
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, {{"KT_SEED", "7"}}));
  ASSERT_NO_FATAL_FAILURE(type("x"));
  ASSERT_NO_FATAL_FAILURE(expectPicture(menu, "the menu"));
  ASSERT_NO_FATAL_FAILURE(type("Print F1"));
  ASSERT_NO_FATAL_FAILURE(expectPicture(selector, "the colour selector"));
  ASSERT_NO_FATAL_FAILURE(type("Print"));
  std::vector<kttest::Screen> saved;
  pollUntil([&] { return (saved = savedPictures(dir_.path(), "paint")).size() >= 2; }, 10s);
  ASSERT_EQ(saved.size(), 2u) << "a picture was lost";
  const int menus = std::count_if(saved.begin(), saved.end(), [&](const auto& s) { return s.pixels == menu.pixels; });
  const int selectors =
      std::count_if(saved.begin(), saved.end(), [&](const auto& s) { return s.pixels == selector.pixels; });
  EXPECT_EQ(menus, 1);
  EXPECT_EQ(selectors, 1);
  ASSERT_NO_FATAL_FAILURE(type("Esc F4 Left Esc"));
  EXPECT_EQ(exitStatus(paint), 0) << errors("paint");
}

}  // namespace
}  // namespace e2e
