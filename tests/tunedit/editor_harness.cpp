/*
 * Drives tunedit from tests and judges what it leaves behind. Melody files are built and taken
 * apart as plain bytes, and the program gets its key script and output paths through environment
 * variables. Most screen checks draw the expected picture into a fresh raster state and compare
 * one box of it with a snapshot. A test writes its melody and sets env before the run, and reads
 * snapshots and files after it.
 */
#include "editor_harness.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "platform/raster/raster.h"

namespace tunedittest {

std::string record(const Note& n) {
  std::string r;
  for (int16_t v : {n.frequency, n.duration, n.frequencyRow, n.durationRow}) {
    // Going through uint16_t gives negative values their two's complement bytes: 440 (0x01b8)
    // becomes b8 01, and -5 (0xfffb) becomes fb ff.
    const auto u = static_cast<uint16_t>(v);
    r += static_cast<char>(u & 0xff);
    r += static_cast<char>(u >> 8);
  }
  return r;
}

std::string records(const std::vector<Note>& notes) {
  std::string r;
  for (const Note& n : notes) r += record(n);
  return r;
}

std::vector<Note> parseRecords(const std::string& bytes) {
  std::vector<Note> notes;
  auto field = [&](size_t at) {
    // Without the uint8_t casts a signed char would extend its sign over the high byte: b8 01
    // would read as -72 instead of 440.
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
  };
  // A part of a record at the end is dropped: 13 bytes give one note. Adding to i, not subtracting
  // from size(), keeps inputs under 8 bytes from wrapping around.
  for (size_t i = 0; i + 8 <= bytes.size(); i += 8)
    notes.push_back({field(i), field(i + 2), field(i + 4), field(i + 6)});
  return notes;
}

// These are defaults: a test may replace them or add entries up to the call of run.
Editor::Editor() {
  env["KT_SOUND_LOG"] = path("sound.log").string();
  env["KT_PRINTER"] = path("printer.txt").string();
  env["KT_SEED"] = "42";
}

kttest::RunResult Editor::run(const std::string& keys, const std::vector<std::string>& args) {
  kttest::RunOptions o;
  o.args = args;
  o.env = env;
  // The keys go into the copy, so env carries none over from one run to the next.
  o.env["KT_KEYS"] = keys;
  o.cwd = dir_.path();
  return kttest::run("tunedit", o);
}

kttest::Screen Editor::snap(const std::string& name) const {
  std::string error;
  kttest::Screen s = kttest::readPng(path(name), &error);
  EXPECT_TRUE(s.ok()) << name << ": " << error;
  // EXPECT lets the test go on, so a missing snapshot is replaced by a full-size one whose pixels
  // the later checks can read.
  if (!s.ok()) {
    s.width = 640;
    s.height = 480;
    s.pixels.assign(640 * 480, 255);
  }
  return s;
}

void Editor::writeMelody(const std::string& name, const std::vector<Note>& notes) const {
  kttest::writeFile(path(name), records(notes));
}

// The index in front keeps equal texts apart and makes back() valid from the start. A run of other
// characters gives one underscore: index 1 with "record:1" becomes "1record_1".
std::string caseName(size_t index, const std::string& text) {
  std::string name = std::to_string(index);
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      name += static_cast<char>(c);
    } else if (name.back() != '_') {
      name += '_';
    }
  }
  return name;
}

const char* const kBeep = "sound 500\ndelay 80\nnosound\n";

int countOf(const std::string& haystack, const std::string& needle) {
  int n = 0;
  // The search resumes one character on, so overlapping matches count too.
  for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1)) ++n;
  return n;
}

namespace {

// Compares a box of the screen with the same box of a reference picture.
void expectBox(const kttest::Screen& s, const raster::State& want, int left, int top, int right, int bottom,
               const std::string& what) {
  // All four edges belong to the box. Every differing pixel is counted, but only the first is
  // reported, in row order.
  int wrong = 0, firstX = -1, firstY = -1, got = 0, expected = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (s.at(x, y) != want.pixels[y][x]) {
        if (wrong++ == 0) {
          firstX = x;
          firstY = y;
          got = s.at(x, y);
          expected = want.pixels[y][x];
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0) << what << ": first difference at (" << firstX << "," << firstY << "): colour " << got
                      << ", expected " << expected;
}

// Each check starts from a newly reset state, so no colour, fill or drawing passes from one check
// to another.
std::unique_ptr<raster::State> picture() {
  auto p = std::make_unique<raster::State>();
  raster::reset(*p);
  return p;
}

}  // namespace

void expectMessageLine(const kttest::Screen& s, const std::string& text) {
  auto want = picture();
  raster::setFillStyle(*want, 9, 1);
  // The bar comes before the text, which it would otherwise cover.
  raster::bar(*want, 39, 461, 638, 478);
  raster::setColor(*want, 3);
  raster::outTextXY(*want, 50, 465, text);  // unclipped: the box stops at 638
  expectBox(s, *want, 39, 461, 638, 478, "message line \"" + text + "\"");
}

void expectBlankMessageLine(const kttest::Screen& s) {
  auto want = picture();
  raster::setFillStyle(*want, 9, 1);
  raster::bar(*want, 39, 461, 638, 478);
  expectBox(s, *want, 39, 461, 638, 478, "blank message line");
}

void expectField(const kttest::Screen& s, int left, int top, int right, int bottom, int x, int y,
                 const std::string& text, int colour) {
  auto want = picture();
  raster::setColor(*want, colour);
  raster::outTextXY(*want, x, y, text);
  // Pixels around the text must match the reset picture, so remains of a longer earlier value fail
  // the check.
  expectBox(s, *want, left, top, right, bottom, "field \"" + text + "\"");
}

void expectNoteFields(const kttest::Screen& s, int note, int frequency, int duration) {
  auto want = picture();
  raster::setColor(*want, 15);
  raster::outTextXY(*want, 51, 2, "Nota: ");
  raster::setColor(*want, 14);
  raster::outTextXY(*want, 95, 2, std::to_string(note));
  raster::outTextXY(*want, 251, 2, std::to_string(frequency));
  raster::outTextXY(*want, 401, 2, std::to_string(duration));
  expectBox(s, *want, 50, 1, 149, 10, "note field " + std::to_string(note));
  expectBox(s, *want, 250, 1, 299, 10, "frequency field " + std::to_string(frequency));
  expectBox(s, *want, 400, 1, 469, 10, "duration field " + std::to_string(duration));
}

void expectFileField(const kttest::Screen& s, const std::string& fileName) {
  auto want = picture();
  raster::setColor(*want, 15);
  raster::outTextXY(*want, 471, 2, "Fichero: ");
  raster::outTextXY(*want, 540, 2, fileName);
  expectBox(s, *want, 470, 1, 638, 10, "file field \"" + fileName + "\"");
  // Column 639 lies outside the box above; a long file name must not have overwritten the frame
  // there.
  for (int y = 0; y <= 479; ++y) EXPECT_EQ(s.at(639, y), 3) << "frame at row " << y;
}

void expectCaptions(const kttest::Screen& s, int frequencyColour, int durationColour) {
  auto want = picture();
  raster::setColor(*want, frequencyColour);
  raster::outTextXY(*want, 150, 1, "Frecuencia:");
  raster::setColor(*want, durationColour);
  raster::outTextXY(*want, 300, 1, " Duraci\xa2n : ");
  // The box starts at 151 because the expected picture still has the first column of the "F" at
  // 150.
  expectBox(s, *want, 151, 1, 249, 10, "frequency caption");
  expectBox(s, *want, 300, 1, 399, 10, "duration caption");
  for (int y = 1; y <= 10; ++y) EXPECT_EQ(s.at(150, y), 0) << "column 150, row " << y;
}

// Only the set bits of each glyph are compared, so the text may stand on any background.
void expectText(const kttest::Screen& s, int x, int y, const std::string& text, int colour) {
  int wrong = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* g = raster::glyph(static_cast<uint8_t>(text[i]));
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 8; ++col)
        if (g[row] & (0x80 >> col)) {
          // Bit 0x80 is the leftmost column: with x 50, column 3 of the third character is at 50 +
          // 16 + 3 = 69. Pixels past the right edge of the screen are skipped.
          const int px = x + static_cast<int>(i) * 8 + col, py = y + row;
          if (px < 640 && s.at(px, py) != colour) ++wrong;
        }
  }
  EXPECT_EQ(wrong, 0) << "text \"" << text << "\" at (" << x << "," << y << ") not all in colour " << colour;
}

void expectPositionBar(const kttest::Screen& s, int note) {
  auto want = picture();
  raster::setColor(*want, 3);
  raster::line(*want, 38, 440, 38, 458);
  // The marker stands at note + 38, from 39 for note 1 to 638 for note 600. Note 1 has nothing to
  // its left: the bar would end at 38, before its start at 39.
  if (note > 1) {
    raster::setFillStyle(*want, 4, 4);
    raster::bar(*want, 39, 441, note + 37, 458);
  }
  raster::setFillStyle(*want, 5, 4);
  raster::bar(*want, note + 38, 441, 638, 458);
  raster::setColor(*want, 15);
  // The marker is drawn last because the right-hand bar starts in the same column.
  raster::line(*want, note + 38, 441, note + 38, 458);
  expectBox(s, *want, 38, 441, 638, 458, "position bar at note " + std::to_string(note));
  // The edge begins at row 440, one row above the compared box.
  for (int y = 440; y <= 458; ++y) EXPECT_EQ(s.at(38, y), 3) << "scale edge at row " << y;
}

}  // namespace tunedittest
