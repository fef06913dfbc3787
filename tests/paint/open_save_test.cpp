// F7 opens another picture by a name typed on the status line, F8 saves
// the picture under another; a name that can't be used leaves the picture as
// it was and says why with a beep. And the names paint is started with: a
// folder that is not there or can't be written stops it, a folder's name
// ending in / makes a new picture there.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "layout.h"
#include "paint_harness.h"
#include "platform/raster/ega_palette.h"
#include "support/png_writer.h"

namespace painttest {
namespace {

namespace fs = std::filesystem;

const std::string kBeep = "sound 500\ndelay 80\nnosound\n";

std::string statusWhy(const kttest::Screen& s, const std::string& text) {
  std::string why;
  return showsText(s, 5, 464, text, bgi::Black, bgi::Cyan, 630, &why) ? "" : why;
}

// A 573 x 393 picture in one of the 16 colours, as paint saves it.
std::string plainPicture(int colour) {
  kttest::PngPicture pic;
  pic.width = 573;
  pic.height = 393;
  pic.colourType = 3;
  pic.bitDepth = 4;
  for (const auto& c : kt::kEgaPalette) pic.palette.push_back({c[0], c[1], c[2]});
  pic.samples.assign(573 * 393, static_cast<uint16_t>(colour));
  return kttest::pngBytes(pic);
}

// A.PNG (blue) opened in dir, with B.PNG (green), a text file, a damaged
// PNG and a folder beside it; the sound logged and recoveries kept.
struct Folder {
  kttest::TempDir dir;
  std::string blue = plainPicture(bgi::Blue), green = plainPicture(bgi::Green);
  Folder() {
    kttest::writeFile(dir / "A.PNG", blue);
    kttest::writeFile(dir / "B.PNG", green);
    kttest::writeFile(dir / "notes.txt", "not a picture");
    kttest::writeFile(dir / "bad.png", green.substr(0, 60) + "X" + green.substr(61));
    fs::create_directory(dir / "sub");
  }
  Shot run(const std::string& keys) {
    PaintRun how;
    how.dir = dir.path();
    how.args = {"A.PNG"};
    how.env["KT_SOUND_LOG"] = (dir / "sound.log").string();
    how.env["KT_RECOVERY_DIR"] = (dir / "kept").string();
    return runPaint(keys, how);
  }
  std::string sounds() const { return fs::exists(dir / "sound.log") ? kttest::readFile(dir / "sound.log") : ""; }
};

struct OpenCase {
  const char* label;
  std::string keys;    // from the menu; a SNAP follows
  std::string status;  // the status line then
  int colour;          // of the drawing area then
  bool beeps;
};

TEST(OpenKey, OpensTheTypedNameOrSaysWhyNot) {
  const OpenCase cases[] = {
      {"AGoodName", "F7 \"B.PNG\" Enter", "Dibujo abierto: B.PNG", bgi::Green, false},
      {"TypedWithBackspace", "F7 \"BX\" Backspace \".PNG\" Enter", "Dibujo abierto: B.PNG", bgi::Green, false},
      {"ArrowsTypeNothing", "F7 Left Home \"B.PNG\" Del Enter", "Dibujo abierto: B.PNG", bgi::Green, false},
      {"GivenUp", "F7 \"B.PNG\" Esc", kMenuLine, bgi::Blue, false},
      {"NoName", "F7 Enter", kMenuLine, bgi::Blue, false},
      {"NoSuchFile", "F7 \"C.PNG\" Enter", "No se pudo abrir C.PNG: no existe", bgi::Blue, true},
      {"NotAPicture", "F7 \"notes.txt\" Enter", "No se pudo abrir notes.txt: no es un dibujo PNG", bgi::Blue, true},
      {"Damaged", "F7 \"bad.png\" Enter",
       "No se pudo abrir bad.png: est\xa0 da\xa4"
       "ado",
       bgi::Blue, true},
      {"AFolder", "F7 \"sub\" Enter", "No se pudo abrir sub: no se puede leer", bgi::Blue, true},
      {"InNoFolder", "F7 \"none/B.PNG\" Enter", "No se pudo abrir none/B.PNG: su carpeta no existe", bgi::Blue, true},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.label);
    Folder f;
    const Shot r = f.run(c.keys + " SNAP" + kLeave);
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    ASSERT_TRUE(r.screen.ok()) << r.snapError;
    EXPECT_EQ(statusWhy(r.screen, c.status), "");
    EXPECT_EQ(countOther(areaOf(r.screen), 1, 1, 571, 391, c.colour), 0);
    EXPECT_EQ(f.sounds(), c.beeps ? kBeep : "");
    EXPECT_EQ(r.run.err.empty(), !c.beeps) << r.run.err;
    EXPECT_EQ(kttest::readFile(f.dir / "A.PNG"), f.blue);
    EXPECT_FALSE(fs::exists(f.dir / "kept")) << "nothing was unsaved";
  }
}

// The prompt and the name typed so far, with the mark where typing goes:
// F7's from nothing, F8's from the picture's own name.
TEST(TypedName, ShowsOnTheStatusLine) {
  const struct {
    const char* keys;
    const char* status;
  } cases[] = {{"F7 \"DIBUJ\"", "Abrir dibujo: DIBUJ_"}, {"F8", "Grabar como: A.PNG_"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Folder f;
    const Shot r = f.run(std::string(c.keys) + " SNAP Esc" + kLeave);
    ASSERT_TRUE(r.screen.ok()) << r.snapError;
    EXPECT_EQ(statusWhy(r.screen, c.status), "");
  }
}

// What the opened picture is from then on: F6 saves it there, and unsaved
// changes of the one before went to the recovery folder first.
TEST(OpenKey, TheOpenedPictureIsTheOneSavedAndTheChangesBeforeAreKept) {
  Folder f;
  const Shot r = f.run("F5 Right*5 Esc F7 \"B.PNG\" Enter SNAP F5 Down*5 Esc F6" + kLeave);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  const std::vector<fs::path> kept = kttest::shownFilesIn(f.dir / "kept");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(statusWhy(r.screen, "Cambios sin grabar guardados en " + kept[0].string()), "");
  EXPECT_NE(r.run.err.find("the unsaved changes of A.PNG are kept in " + kept[0].string()), std::string::npos)
      << r.run.err;
  const kttest::Screen recovered = kttest::readPng(kept[0]);
  ASSERT_TRUE(recovered.ok());
  EXPECT_EQ(recovered.at(283, 196), bgi::White) << "the stroke on A";
  EXPECT_EQ(kttest::readFile(f.dir / "A.PNG"), f.blue);
  const kttest::Screen b = kttest::readPng(f.dir / "B.PNG");
  ASSERT_TRUE(b.ok());
  EXPECT_EQ(b.at(285, 199), bgi::White) << "the stroke after F7 went to B.PNG";
  EXPECT_EQ(b.at(283, 196), bgi::Green) << "and nothing of A's";
  EXPECT_EQ(f.sounds(), "");
}

struct SaveAsCase {
  const char* label;
  std::string keys;     // from the menu, after a stroke; a SNAP follows, then F5 Down Esc F6
  std::string status;   // the status line at the SNAP
  const char* savedTo;  // the file that holds the picture at the end
  bool beeps;
};

TEST(SaveAsKey, SavesUnderTheTypedNameFromThenOn) {
  const std::string clear = "Backspace*5 ";
  const SaveAsCase cases[] = {
      {"ANewName", "F8 " + clear + "\"C\" Enter", "Dibujo grabado: C.PNG", "C.PNG", false},
      {"ItsExtensionKept", "F8 " + clear + "\"c.png\" Enter", "Dibujo grabado: c.png", "c.png", false},
      {"InAFolder", "F8 " + clear + "\"sub/C\" Enter", "Dibujo grabado: sub/C.PNG", "sub/C.PNG", false},
      {"ItsOwnName", "F8 Enter", "Dibujo grabado: A.PNG", "A.PNG", false},
      {"AnotherPicturesNameKept", "F8 " + clear + "\"B\" Enter n", "No se grab\xa2 B.PNG", "A.PNG", false},
      {"AnotherPicturesNameReplaced", "F8 " + clear + "\"B\" Enter S", "Dibujo grabado: B.PNG", "B.PNG", false},
      {"GivenUp", "F8 " + clear + "\"C\" Esc", kMenuLine, "A.PNG", false},
      {"NoFolderThere", "F8 " + clear + "\"none/C\" Enter", "No se pudo grabar none/C.PNG", "A.PNG", true},
      {"AFolderAlone", "F8 " + clear + "\"sub/\" Enter", "Falta el nombre del dibujo", "A.PNG", true},
  };
  for (const SaveAsCase& c : cases) {
    SCOPED_TRACE(c.label);
    Folder f;
    const Shot r = f.run("F5 Right*5 Esc " + c.keys + " SNAP F5 Down*5 Esc F6" + kLeave);
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    ASSERT_TRUE(r.screen.ok()) << r.snapError;
    EXPECT_EQ(statusWhy(r.screens[0], c.status), "");
    EXPECT_EQ(f.sounds(), c.beeps ? kBeep : "");
    // Both strokes are in the file the picture went to, and nowhere else.
    const kttest::Screen saved = kttest::readPng(f.dir / c.savedTo);
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.at(283, 196), bgi::White);
    EXPECT_EQ(saved.at(285, 199), bgi::White);
    if (std::string(c.savedTo) != "A.PNG") {
      EXPECT_EQ(kttest::readFile(f.dir / "A.PNG"), f.blue);
    }
    if (std::string(c.savedTo) != "B.PNG") {
      EXPECT_EQ(kttest::readFile(f.dir / "B.PNG"), f.green);
    }
    EXPECT_FALSE(fs::exists(f.dir / "none"));
  }
}

// The name paint starts with: its folder must be there and writable, and
// a folder's name alone names a new picture in it.
TEST(StartName, AFolderThatIsNotThereStopsPaintBeforeItsScreen) {
  for (const char* name : {"none/x.png", "none/"}) {
    SCOPED_TRACE(name);
    kttest::TempDir dir;
    PaintRun how;
    how.dir = dir.path();
    how.args = {name};
    const Shot r = runPaint("SNAP x", how);
    EXPECT_EQ(r.run.status, 2);
    EXPECT_TRUE(std::regex_match(r.run.err, std::regex("paint: none/[^ ]+: the folder none does not exist\n")))
        << r.run.err;
    EXPECT_FALSE(r.screen.ok());
    EXPECT_TRUE(kttest::filesIn(dir.path()).empty());
  }
}

TEST(StartName, AFoldersNameMakesANewPictureInIt) {
  kttest::TempDir dir;
  fs::create_directory(dir / "pics");
  kttest::writeFile(dir / "pics" / "DIBUJO01.PNG", "taken");
  PaintRun how;
  how.dir = dir.path();
  how.args = {"pics/"};
  const Shot r = runPaint("x F5 Right*5 Esc F6 SNAP" + kLeave, how);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  EXPECT_EQ(statusWhy(r.screen, "Dibujo grabado: pics/DIBUJO02.PNG"), "");
  EXPECT_TRUE(kttest::readPng(dir / "pics" / "DIBUJO02.PNG").ok());
  EXPECT_EQ(kttest::readFile(dir / "pics" / "DIBUJO01.PNG"), "taken");
  EXPECT_FALSE(fs::exists(dir / "DIBUJO01.PNG"));
}

}  // namespace
}  // namespace painttest
