// What the window tells a user: Print Screen and F12 say in the title where
// the picture went (the pictures folder when the current one can't take
// it), the pointer hides while keys are typed and at rest, and
// without a display a program says only what went wrong.
#include <filesystem>
#include <regex>

#include "support/png_writer.h"
#include "window_fixture.h"

// Last, for their macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#ifdef KT_HAVE_XFIXES
#include <X11/extensions/Xfixes.h>
#endif
#undef None

namespace e2e {
namespace {

namespace fs = std::filesystem;

// A second connection to the test's X server, for what XSession does not read.
class Observer {
 public:
  explicit Observer(const std::string& display) : d_(XOpenDisplay(display.c_str())) {}
  ~Observer() {
    if (d_) XCloseDisplay(d_);
  }
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;
  bool ok() const { return d_ != nullptr; }

#ifdef KT_HAVE_XFIXES
  // Whether the cursor at the pointer has a pixel that is not transparent.
  bool pointerVisible() {
    XFixesCursorImage* image = XFixesGetCursorImage(d_);
    if (!image) return false;
    bool visible = false;
    for (int i = 0; i < image->width * image->height && !visible; ++i) visible = (image->pixels[i] >> 24) != 0;
    XFree(image);
    return visible;
  }
#endif

 private:
  Display* d_;
};

const std::string kPaintTitle = "paint \u2014 DIBUJO01.PNG";

struct PictureCase {
  const char* name;
  const char* key;
  bool folderGone;          // the current folder is removed under the running program
  const char* picturesDir;  // set in user-dirs.dirs; nullptr: not set
  bool homeUnusable;        // HOME can hold no pictures folder
  const char* titleRule;    // regular expression; NAME is the picture's file name
  const char* savedUnder;   // folder under the test's home that gets the picture; "" for the current one
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureKeys : public WindowTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(PictureKeys, SayInTheTitleWhereThePictureWent) {
  const PictureCase& c = GetParam();
  const fs::path home = dir_ / "home", work = dir_ / "work";
  fs::create_directories(home);
  fs::create_directories(work);
  if (c.picturesDir) {
    fs::create_directories(home / ".config");
    kttest::writeFile(home / ".config" / "user-dirs.dirs",
                      std::string("XDG_PICTURES_DIR=\"$HOME/") + c.picturesDir + "\"\n");
  }
  const kttest::Screen menu = paintPictureAfter("x", "Esc F4 Left Esc", dir_.path());
  ASSERT_TRUE(menu.ok());

  Child paint;
  ASSERT_NO_FATAL_FAILURE(
      launch(paint, "paint", {}, {{"KT_SEED", "7"}, {"HOME", c.homeUnusable ? "/proc/no-home" : home.string()}}, work));
  ASSERT_NO_FATAL_FAILURE(type("x"));
  ASSERT_NO_FATAL_FAILURE(expectPicture(menu, "the menu"));
  if (c.folderGone) fs::remove_all(work);
  // paint started without a picture names the one its first save makes.
  ASSERT_EQ(x_.title(window_), kPaintTitle);
  ASSERT_NO_FATAL_FAILURE(type(c.key));

  std::string rule = c.titleRule;
  rule = std::regex_replace(rule, std::regex("HOME"), home.string());
  rule = std::regex_replace(rule, std::regex("NAME"), "(paint-[0-9]{8}-[0-9]{6}\\.png)");
  const std::regex want(rule);
  std::string title;
  std::smatch match;
  EXPECT_TRUE(pollUntil([&] { return std::regex_match(title = x_.title(window_), match, want); }, 10s))
      << "title: \"" << title << "\", expected to match " << rule;
  if (c.savedUnder) {
    ASSERT_GE(match.size(), 2u);
    const fs::path picture = (*c.savedUnder ? home / c.savedUnder : work) / match[match.size() - 1].str();
    const kttest::Screen saved = kttest::readPng(picture);
    EXPECT_TRUE(saved.ok()) << picture;
    EXPECT_EQ(compareScreens(saved, menu).first, "") << "the saved picture is not the screen";
  }
  // The message goes after a few seconds; the key reached no program.
  EXPECT_TRUE(pollUntil([&] { return x_.title(window_) == kPaintTitle; }, 15s)) << x_.title(window_);
  expectPicture(menu, "the menu after the key");
  ASSERT_NO_FATAL_FAILURE(type("Esc F4 Left Esc"));
  EXPECT_EQ(exitStatus(paint), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paint, PictureKeys,
    testing::Values(PictureCase{"PrintScreenHere", "Print", false, nullptr, false,
                                "paint \u2014 DIBUJO01\\.PNG \u2014 picture saved: NAME", ""},
                    PictureCase{"F12Here", "F12", false, nullptr, false,
                                "paint \u2014 DIBUJO01\\.PNG \u2014 picture saved: NAME", ""},
                    PictureCase{"FolderGoneToPictures", "Print", true, nullptr, false,
                                "paint \u2014 DIBUJO01\\.PNG \u2014 picture saved in HOME/Pictures \\(No such file or "
                                "directory here\\): NAME",
                                "Pictures"},
                    PictureCase{"FolderGoneToTheUsersPicturesFolder", "F12", true, "Bilder", false,
                                "paint \u2014 DIBUJO01\\.PNG \u2014 picture saved in HOME/Bilder \\(No such file or "
                                "directory here\\): NAME",
                                "Bilder"},
                    PictureCase{"NowhereToSave", "Print", true, nullptr, true,
                                "paint \u2014 DIBUJO01\\.PNG \u2014 picture not saved: No such file or directory",
                                nullptr}),
    [](const auto& i) { return std::string(i.param.name); });

// The title names the picture and marks it while it holds unsaved changes;
// F6, Ctrl+Z and Ctrl+Y reach paint from the window; and the close button
// with unsaved changes leaves the picture in the recovery folder.
class DocumentTitle : public WindowTest {
 protected:
  void titleIs(const std::string& want) {
    std::string title;
    EXPECT_TRUE(pollUntil([&] { return (title = x_.title(window_)) == want; }, 10s))
        << "title \"" << title << "\", expected \"" << want << "\"";
  }
};

TEST_F(DocumentTitle, NamesThePictureMarksUnsavedChangesAndTheCloseButtonKeepsThem) {
  Child paint;
  ASSERT_NO_FATAL_FAILURE(
      launch(paint, "paint", {"PIC.png"}, {{"KT_SEED", "7"}, {"XDG_STATE_HOME", (dir_ / "state").string()}}));
  titleIs("paint \u2014 PIC.png");
  ASSERT_NO_FATAL_FAILURE(type("x F5 Right*10 Esc"));
  titleIs("paint \u2014 *PIC.png");
  ASSERT_NO_FATAL_FAILURE(type("F6"));
  titleIs("paint \u2014 PIC.png");
  EXPECT_TRUE(pollUntil([&] { return fs::exists(dir_ / "PIC.png"); }, 5s));
  ASSERT_NO_FATAL_FAILURE(type("ctrl+z"));
  titleIs("paint \u2014 *PIC.png");
  ASSERT_NO_FATAL_FAILURE(type("ctrl+y"));
  titleIs("paint \u2014 PIC.png");
  // A Print Screen message comes after the name, and goes.
  ASSERT_NO_FATAL_FAILURE(type("ctrl+z F12"));
  EXPECT_TRUE(
      pollUntil([&] { return x_.title(window_).rfind("paint \u2014 *PIC.png \u2014 picture saved: ", 0) == 0; }, 10s))
      << x_.title(window_);
  titleIs("paint \u2014 *PIC.png");
  x_.requestClose(window_);
  EXPECT_EQ(exitStatus(paint), 0) << errors("paint");
  const fs::path folder = dir_ / "state" / "ktsuite" / "recovered";
  const std::vector<fs::path> kept = kttest::shownFilesIn(folder);
  ASSERT_EQ(kept.size(), 1u) << errors("paint");
  EXPECT_EQ(kept[0].filename().string().rfind("PIC-", 0), 0u) << kept[0];
  const kttest::Screen picture = kttest::readPng(kept[0]);
  ASSERT_TRUE(picture.ok());
  EXPECT_EQ(picture.at(285, 196), 0) << "the stroke was taken back";
  EXPECT_NE(errors("paint").find(kept[0].string()), std::string::npos) << errors("paint");
}

// Recovery files in the folder: the next start says so where a user who
// started from the desktop looks, the title, for a few seconds, and on
// standard error.
TEST_F(DocumentTitle, TheStartTellsOfRecoveryFiles) {
  const fs::path folder = dir_ / "state" / "ktsuite" / "recovered";
  fs::create_directories(folder);
  for (const char* name : {"DIBUJO01-20260101-120000.png", "CAT-20260102-120000.png", "KTSONG-20260101-120000.SND"})
    kttest::writeFile(folder / name, "kept");
  Child paint;
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, {{"XDG_STATE_HOME", (dir_ / "state").string()}}));
  std::string title;
  EXPECT_TRUE(pollUntil(
      [&] { return (title = x_.title(window_)) == kPaintTitle + " \u2014 2 recuperados: paint --recover"; }, 5s))
      << title;
  EXPECT_TRUE(pollUntil([&] { return (title = x_.title(window_)) == kPaintTitle; }, 10s)) << title;
  EXPECT_NE(errors("paint").find("paint: 2 recovery files in " + folder.string() + ": paint --recover"),
            std::string::npos)
      << errors("paint");
}

// An imported picture says so in the title until it has a name of its
// own; F7 and F8 name the picture they open or save.
TEST_F(DocumentTitle, NamesAnImportedPictureAndFollowsF7AndF8) {
  kttest::writeFile(dir_ / "photo.png", kttest::pngBytes(kttest::greyPicture(40, 30, 90)));
  Child paint;
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {"photo.png"}, {{"XDG_STATE_HOME", (dir_ / "state").string()}}));
  titleIs("paint \u2014 photo.png (importado)");
  ASSERT_NO_FATAL_FAILURE(type("F6"));
  titleIs("paint \u2014 DIBUJO01.PNG");
  ASSERT_NO_FATAL_FAILURE(type("F8 Backspace*12 o t r o Enter"));
  titleIs("paint \u2014 otro.PNG");
  ASSERT_NO_FATAL_FAILURE(type("F7 p h o t o . p n g Enter"));
  titleIs("paint \u2014 photo.png (importado)");
  EXPECT_TRUE(fs::exists(dir_ / "DIBUJO01.PNG"));
  EXPECT_TRUE(fs::exists(dir_ / "otro.PNG"));
  ASSERT_NO_FATAL_FAILURE(type("F4 Left Esc"));
  EXPECT_EQ(exitStatus(paint), 0) << errors("paint");
}

// The title as X clients read it: WM_NAME of a type they know, holding the
// title (xprop prints it), and xdotool finds the window by it, as the
// desktops do by _NET_WM_NAME.
struct NameCase {
  const char* name;
  const char* program;
  const char* argument;
  const char* title;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class WindowName : public WindowTest, public testing::WithParamInterface<NameCase> {
 protected:
  kttest::RunResult client(const std::string& tool, const std::vector<std::string>& args) {
    kttest::RunOptions o;
    o.args = args;
    o.env = {{"DISPLAY", x_.display()}, {"LANG", "C.UTF-8"}};
    o.headless = false;
    o.timeoutSeconds = 20;
    return kttest::run(findOnPath(tool), o);
  }
};

TEST_P(WindowName, IsSetAsXClientsReadIt) {
  const NameCase& c = GetParam();
  if (findOnPath("xprop").empty()) GTEST_SKIP() << "xprop is not installed (Debian: x11-utils)";
  copyExamples(dir_.path());
  Child child;
  ASSERT_NO_FATAL_FAILURE(launch(child, c.program, {c.argument}));
  ASSERT_TRUE(pollUntil([&] { return x_.title(window_) == c.title; }, 10s)) << x_.title(window_);

  const kttest::RunResult shown = client("xprop", {"-id", std::to_string(window_), "WM_NAME"});
  const std::regex property("WM_NAME\\((STRING|COMPOUND_TEXT|UTF8_STRING)\\) = \"(.*)\"\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(shown.out, m, property)) << shown.out << shown.err;
  EXPECT_EQ(m[2].str(), c.title) << "as " << m[1].str();

  const std::string pattern = "^" + std::regex_replace(std::string(c.title), std::regex("[.*]"), "\\$&") + "$";
  const kttest::RunResult found = client("xdotool", {"search", "--name", pattern});
  EXPECT_EQ(found.out, std::to_string(window_) + "\n") << pattern << ": " << found.err;
  x_.requestClose(window_);
  EXPECT_EQ(exitStatus(child), 0) << errors(c.program);
}

INSTANTIATE_TEST_SUITE_P(Editors, WindowName,
                         testing::Values(NameCase{"APicture", "paint", "PIC.png", "paint \u2014 PIC.png"},
                                         NameCase{"AnAccentedPicture", "paint", "CAF\u00c9.png",
                                                  "paint \u2014 CAF\u00c9.png"},
                                         NameCase{"AMelody", "tunedit", "DEMO", "tunedit \u2014 KTDEMO.SND"}),
                         [](const auto& i) { return std::string(i.param.name); });

// F12, like Print Screen, never reaches the program: the freehand pen would
// take it as its first key and draw a thick dot.
TEST_F(WindowTest, F12StaysInTheWindow) {
  const std::string kPen = "x F3 Down Esc F5";
  const fs::path liftedSnap = dir_ / "lifted.png";
  const kttest::RunResult headless =
      runHeadless("paint", kPen + " Del snap:" + liftedSnap.string() + " Esc F4 Left Esc", {}, {}, dir_.path());
  ASSERT_EQ(headless.status, 0) << headless.err;
  const kttest::Screen lifted = readSnap(liftedSnap);
  Child paint;
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, {{"KT_SEED", "7"}}));
  ASSERT_NO_FATAL_FAILURE(type(kPen + " F12 Del"));
  expectPicture(lifted, "the pen lifted");
  ASSERT_NO_FATAL_FAILURE(type("Esc F4 Left Esc"));
  EXPECT_EQ(exitStatus(paint), 0) << errors("paint");
}

#ifdef KT_HAVE_XFIXES
// The pointer over the window hides at a key and comes back when the mouse
// moves, and hides again when it rests; full screen hides it until the mouse
// moves there, as it now points.
TEST_F(WindowTest, PointerHidesWhileTypingAndAtRest) {
  std::string error;
  ASSERT_TRUE(x_.startWindowManager(error)) << error;
  const fs::path menuSnap = dir_ / "menu.png", colourSnap = dir_ / "colours.png";
  const kttest::RunResult headless =
      runHeadless("paint", "x snap:" + menuSnap.string() + " F1 snap:" + colourSnap.string() + " Esc F4 Left Esc", {},
                  {}, dir_.path());
  ASSERT_EQ(headless.status, 0) << headless.err;
  const kttest::Screen menu = readSnap(menuSnap), colours = readSnap(colourSnap);

  Child paint;
  ASSERT_NO_FATAL_FAILURE(launch(paint, "paint", {}, {{"KT_SEED", "7"}}));
  Observer observer(x_.display());
  ASSERT_TRUE(observer.ok());
  const XSession::Geometry g = x_.geometry(window_);
  const int cx = g.x + g.width / 2, cy = g.y + g.height / 2;
  const auto moveTo = [&](int x, int y) { return runXdotool(x_, {"mousemove", std::to_string(x), std::to_string(y)}); };
  ASSERT_TRUE(moveTo(cx, cy));
  EXPECT_TRUE(pollUntil([&] { return observer.pointerVisible(); }, 10s)) << "no pointer over the window at the start";

  ASSERT_NO_FATAL_FAILURE(type("x"));
  EXPECT_TRUE(pollUntil([&] { return !observer.pointerVisible(); }, 10s)) << "the pointer stayed at a key";
  ASSERT_TRUE(moveTo(cx + 20, cy + 20));
  EXPECT_TRUE(pollUntil([&] { return observer.pointerVisible(); }, 10s)) << "the pointer did not come back";
  EXPECT_TRUE(pollUntil([&] { return !observer.pointerVisible(); }, 10s)) << "the pointer at rest stayed";
  ASSERT_TRUE(moveTo(cx, cy));
  EXPECT_TRUE(pollUntil([&] { return observer.pointerVisible(); }, 10s)) << "the rested pointer did not come back";

  ASSERT_NO_FATAL_FAILURE(expectPicture(menu, "the menu"));
  ASSERT_NO_FATAL_FAILURE(type("F11"));
  EXPECT_TRUE(pollUntil([&] { return !observer.pointerVisible(); }, 10s))
      << "the pointer shows on entering full screen";
  ASSERT_TRUE(moveTo(cx - 50, cy - 50));
  EXPECT_TRUE(pollUntil([&] { return observer.pointerVisible(); }, 10s)) << "a move in full screen shows no pointer";
  ASSERT_NO_FATAL_FAILURE(type("F1"));
  ASSERT_NO_FATAL_FAILURE(expectPicture(colours, "the colour selector"));
  EXPECT_TRUE(pollUntil([&] { return !observer.pointerVisible(); }, 10s))
      << "the pointer stayed at a key in full screen";
  ASSERT_NO_FATAL_FAILURE(type("F11"));
  ASSERT_TRUE(moveTo(cx, cy));
  EXPECT_TRUE(pollUntil([&] { return observer.pointerVisible(); }, 10s)) << "no pointer after full screen";
  ASSERT_NO_FATAL_FAILURE(type("Esc Esc F4 Left Esc"));
  EXPECT_EQ(exitStatus(paint), 0) << errors("paint");
}
#endif

// Without any display, the graphics error and the one line that says why;
// none of the libraries' own complaints.
TEST(QuietOpening, WithoutADisplayEachEditorSaysOnlyWhatWentWrong) {
  for (const std::string program : {"paint", "tunedit"}) {
    SCOPED_TRACE(program);
    kttest::TempDir dir;
    kttest::RunOptions o;
    o.cwd = dir.path();
    o.headless = false;
    o.timeoutSeconds = 20;
    o.env = {{"DISPLAY", ""},
             {"WAYLAND_DISPLAY", ""},
             {"XDG_RUNTIME_DIR", ""},
             {"XDG_STATE_HOME", (dir / "state").string()}};
    const kttest::RunResult r = kttest::run(program, o);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "BGI Error: Graphics not initialized (use InitGraph)\n");
    EXPECT_TRUE(std::regex_match(
        r.err, std::regex("InitGraph: no display: [^\n]*\\(neither DISPLAY nor WAYLAND_DISPLAY is set\\)\n")))
        << r.err;
  }
}

}  // namespace
}  // namespace e2e
