// Runs the drawing editor headless from a key script and reads back what it
// showed, with a few pixel helpers in the editor's own coordinates.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/bgi.h"
#include "support/png_reader.h"
#include "support/run_program.h"

namespace painttest {

// Drawing-area viewport coordinates to screen coordinates.
constexpr int kAreaLeft = 66;
constexpr int kAreaTop = 1;
inline int areaX(int x) { return kAreaLeft + x; }
inline int areaY(int y) { return kAreaTop + y; }

// Leaving through the exit tool from tool 1 (Left wraps to tool 8).
inline const std::string kLeave = " F4 Left Esc";
// Tool n chosen from tool 1 (the selector leaves it pressed).
inline std::string tool(int n) { return "F4 Right*" + std::to_string(n - 1) + " Esc "; }

struct Shot {
  kttest::RunResult run;
  kttest::Screen screen;                // the last picture; empty (ok() false) when none was taken
  std::vector<kttest::Screen> screens;  // every picture, in script order
  std::string snapError;
};

// Runs paint with KT_SEED=seed. Every "SNAP" token of the script becomes a
// snap: into a temporary file of its own.
Shot runPaint(const std::string& keys, const std::string& seed = "7");

// The same in a folder of the test's own (it stays, with what paint wrote
// there), with arguments and settings.
struct PaintRun {
  std::filesystem::path dir;  // the working directory
  std::vector<std::string> args;
  std::map<std::string, std::string> env;
  std::string seed = "7";
};
Shot runPaint(const std::string& keys, const PaintRun& how);

// The drawing area of a screen (573 x 393 from screen point (66, 1)), as a
// saved picture has it.
kttest::Screen areaOf(const kttest::Screen& s);

// Whether the cells of text drawn with the 8x8 font at (x, y) show exactly
// its glyphs in colour fg over bg. Cells beyond the text up to width pixels
// must be plain bg. The first pixel that differs is described in why.
bool showsText(const kttest::Screen& s, int x, int y, const std::string& text, int fg, int bg, int width,
               std::string* why = nullptr);

// The pixels of a screen rectangle (inclusive) that are not the given colour.
int countOther(const kttest::Screen& s, int left, int top, int right, int bottom, int color);

// Non-black pixels inside the drawing-area frame, as (x, y) in viewport
// coordinates (x 1..571, y 1..392; the viewport's outer column 0 and 572
// and row 0 lie on the frame).
struct AreaPixel {
  int x, y, color;
};
std::vector<AreaPixel> drawnPixels(const kttest::Screen& s);

// The colour at a point of the drawing-area viewport.
inline int areaAt(const kttest::Screen& s, int x, int y) { return s.at(areaX(x), areaY(y)); }

}  // namespace painttest
