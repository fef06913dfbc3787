// Runs tunedit headless in a fresh directory and reads back what it left:
// snapshots, the sound log, the printer file and melody files.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "support/run_program.h"

namespace tunedittest {

struct Note {
  int16_t frequency, duration, frequencyRow, durationRow;
};

// One 8-byte melody record, little-endian.
std::string record(const Note& n);
std::string records(const std::vector<Note>& notes);
std::vector<Note> parseRecords(const std::string& bytes);

class Editor {
 public:
  Editor();
  // Runs tunedit with the key script in the editor's directory.
  kttest::RunResult run(const std::string& keys, const std::vector<std::string>& args = {"SONG"});
  std::filesystem::path path(const std::string& name) const { return dir_ / name; }
  std::string snapToken(const std::string& name) const { return "snap:" + path(name).string(); }
  kttest::Screen snap(const std::string& name) const;  // fails the test when missing
  std::string soundLog() const { return kttest::readFile(path("sound.log")); }
  std::string printed() const { return kttest::readFile(path("printer.txt")); }
  std::string file(const std::string& name) const { return kttest::readFile(path(name)); }
  void writeMelody(const std::string& name, const std::vector<Note>& notes) const;
  std::map<std::string, std::string> env;  // added to the run's environment

 private:
  kttest::TempDir dir_;
};

// A test name for a case of a table: its index and the letters and digits
// of its text.
std::string caseName(size_t index, const std::string& text);

extern const char* const kBeep;  // the sound log of one beep
int countOf(const std::string& haystack, const std::string& needle);

// Pixel checks against the rasteriser's own drawing of the expected picture.
// The message line as it should stand with the given text.
void expectMessageLine(const kttest::Screen& s, const std::string& text);
// The message line blanked with its pattern, no text.
void expectBlankMessageLine(const kttest::Screen& s);
// A cleared header field (full-screen box) holding text at (x,y) in a colour.
void expectField(const kttest::Screen& s, int left, int top, int right, int bottom, int x, int y,
                 const std::string& text, int colour);
// The header fields of a note: number, frequency and duration.
void expectNoteFields(const kttest::Screen& s, int note, int frequency, int duration);
// Every pixel of the glyphs of text drawn at (x,y) has the colour.
void expectText(const kttest::Screen& s, int x, int y, const std::string& text, int colour);
// The file field with the name, cut at the field's right edge (x 638).
void expectFileField(const kttest::Screen& s, const std::string& fileName);
// The two mode captions in their colours. Column 150 is left out: the note
// field's viewport ends there and its clearing takes the first column of
// the "F".
void expectCaptions(const kttest::Screen& s, int frequencyColour, int durationColour);
// The position bar with the marker on the given note.
void expectPositionBar(const kttest::Screen& s, int note);

}  // namespace tunedittest
