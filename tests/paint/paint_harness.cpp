/*
 * Runs paint as a separate process from a key script and turns the PNG files it leaves into
 * screens that the tests can probe. The script goes in through environment variables, each snap
 * comes back as one file, and the pixel helpers then work on those decoded screens alone. They
 * compare colour numbers exactly, with no tolerance.
 */
#include "paint_harness.h"

#include <sstream>

#include "layout.h"
#include "platform/raster/raster.h"

namespace painttest {

Shot runPaint(const std::string& keys, const std::string& seed) {
  kttest::TempDir dir;
  PaintRun how;
  how.dir = dir.path();
  how.seed = seed;
  return runPaint(keys, how);
}

kttest::Screen areaOf(const kttest::Screen& s) {
  kttest::Screen a;
  a.width = 573;
  a.height = 393;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) a.pixels.push_back(static_cast<uint8_t>(s.at(kAreaLeft + x, kAreaTop + y)));
  return a;
}

Shot runPaint(const std::string& keys, const PaintRun& how) {
  kttest::TempDir snaps;
  const std::filesystem::path& dir = snaps.path();
  std::istringstream in(keys);
  std::string script, token;
  std::vector<std::string> shots;
  while (in >> token) {
    // Only a token standing alone between whitespace is replaced, and runs of spaces, even inside
    // quoted names, shrink to one.
    if (token == "SNAP") {
      shots.push_back((dir / ("shot" + std::to_string(shots.size() + 1) + ".png")).string());
      token = "snap:" + shots.back();
    }
    script += token + " ";
  }
  kttest::RunOptions o;
  // Copied first, so the seed and keys set below win over entries of the same name in how.env.
  o.env = how.env;
  o.env["KT_SEED"] = how.seed;
  o.env["KT_KEYS"] = script;
  o.args = how.args;
  o.cwd = how.dir;
  Shot r;
  r.run = kttest::run(kttest::programPath("paint").string(), o);
  for (const std::string& path : shots) {
    std::string error;
    // An unreadable snap still takes its place, so screens[i] stays the i-th SNAP of the script.
    r.screens.push_back(kttest::readPng(path, &error));
    if (!error.empty()) r.snapError += error + "; ";
  }
  if (!r.screens.empty()) r.screen = r.screens.back();
  return r;
}

bool showsText(const kttest::Screen& s, int x, int y, const std::string& text, int fg, int bg, int width,
               std::string* why) {
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < width; ++col) {
      const size_t cell = static_cast<size_t>(col / 8);
      bool set = false;
      // The leftmost pixel is the high bit: col 10 is cell 1, mask 0x20. The cast keeps characters
      // such as \xa2 from becoming negative indices.
      if (cell < text.size()) set = raster::glyph(static_cast<uint8_t>(text[cell]))[row] & (0x80 >> (col % 8));
      const int want = set ? fg : bg;
      const int got = s.at(x + col, y + row);
      if (got != want) {
        if (why) {
          std::ostringstream m;
          m << "pixel (" << x + col << "," << y + row << ") is " << got << ", expected " << want;
          *why = m.str();
        }
        return false;
      }
    }
  }
  return true;
}

int countOther(const kttest::Screen& s, int left, int top, int right, int bottom, int color) {
  int n = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) n += s.at(x, y) != color;
  return n;
}

std::vector<AreaPixel> drawnPixels(const kttest::Screen& s) {
  std::vector<AreaPixel> out;
  for (int y = 1; y <= 392; ++y)
    for (int x = 1; x <= 571; ++x)
      if (int c = areaAt(s, x, y); c != bgi::Black) out.push_back({x, y, c});
  return out;
}

bool fillsWith(const kttest::Screen& s, const Rect& r, int pattern, int color) {
  const uint8_t* bits = raster::fillPatternBits(pattern);
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x)
      if (s.at(x, y) != ((bits[y & 7] & (0x80 >> (x & 7))) ? color : 0)) return false;
  return true;
}

bool showsPattern(const kttest::Screen& s, const Rect& r, int pattern, int color) {
  // A face under five pixels wide or high leaves nothing to compare and passes.
  return fillsWith(s, {r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, pattern, color);
}

}  // namespace painttest
