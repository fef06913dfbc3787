#include "tunedit/editor_screen.h"

#include <string>

#include "platform/bgi.h"
#include "platform/platform.h"

namespace tunedit {

namespace {

constexpr int kGlyphWidth = 8;

const char* const kFrequencyCaption = "Frecuencia:";
const char* const kFrequencyCaptionWide = "Frecuencia: ";
const char* const kDurationCaption = " Duraci\xa2n : ";

// A field's viewport leaves the screen edge unclipped, so text longer than the
// field is cut to the glyphs that start inside it and drawn in a clipping
// viewport of the field: the pixels inside stay those of the whole text.
void outTextClipped(int left, int top, int right, int bottom, int x, int y, const std::string& text) {
  const int room = right - left - x;  // pixels from the text start to the field's right edge
  const size_t fit = room < 0 ? 0 : static_cast<size_t>(room / kGlyphWidth + 1);
  bgi::SetViewPort(left, top, right, bottom, true);
  bgi::OutTextXY(x, y, text.substr(0, fit));
}

struct ScaleLabel {
  const char* text;
  int x, y;
};

// Each number label is centred on the row of its value, 440 - v / 20.
// clang-format off
constexpr ScaleLabel kScaleLabels[] = {
    {"Herz", 4, 2},    {"mseg", 4, 11},   {"8000", 5, 37},   {"7000", 5, 87},
    {"6000", 5, 137},  {"5000", 5, 187},  {"4000", 5, 237},  {"3000", 5, 287},
    {"2000", 5, 337},  {"1000", 5, 387},  {"500", 13, 412},  {"10", 21, 437},
};
// clang-format on

// The plot area's pixels of a note's column, the zero line's included.
void eraseColumn(int n) {
  bgi::SetColor(bgi::Black);
  bgi::Line(n + kColumnOffset, 12, n + kColumnOffset, kZeroRow);
}

}  // namespace

void startGraphics() {
  int16_t graphDriver = bgi::Detect, graphMode = 0;
  bgi::DetectGraph(graphDriver, graphMode);
  bgi::InitGraph(graphDriver, graphMode, "a:;b:;c:");
}

void drawEditorScreen(const EditorState& s) {
  bgi::SetColor(bgi::Cyan);
  bgi::Line(0, 0, 639, 0);
  bgi::Line(0, 479, 639, 479);
  bgi::Line(0, 0, 0, 479);
  bgi::Line(639, 0, 639, 479);
  bgi::Line(38, 11, 639, 11);    // header underline
  bgi::Line(38, 0, 38, 479);     // right edge of the scale column
  bgi::Line(39, 440, 638, 440);  // zero line
  bgi::Line(1, 459, 638, 459);   // top edge of the message line
  bgi::OutTextXY(150, 1, kFrequencyCaptionWide);
  bgi::OutTextXY(300, 1, kDurationCaption);
  drawScaleColumn();

  bgi::SetViewPort(470, 1, 638, 10, false);
  bgi::ClearViewPort();
  bgi::SetColor(bgi::White);
  bgi::OutTextXY(1, 1, "Fichero: ");
  outTextClipped(470, 1, 638, 10, 70, 1, kt::nameOnScreen(s.melody.fileName));
  bgi::SetViewPort(0, 0, 639, 479, false);
  drawModeLabels(s);
}

void drawScaleColumn() {
  bgi::SetFillStyle(bgi::InterleaveFill, bgi::Blue);
  bgi::Bar(1, 1, 37, 458);
  bgi::SetColor(bgi::Cyan);
  bgi::OutTextXY(5, 460, "KT");
  bgi::OutTextXY(0, 470, "v1.0");
  for (const ScaleLabel& label : kScaleLabels) bgi::OutTextXY(label.x, label.y, label.text);
}

void drawModeLabels(const EditorState& s) {
  if (s.editMode == kFrequencyMode) {
    bgi::SetColor(bgi::Cyan);
    bgi::OutTextXY(300, 1, kDurationCaption);
    bgi::SetColor(bgi::White);
    bgi::OutTextXY(150, 1, kFrequencyCaption);
  } else {
    bgi::SetColor(bgi::Cyan);
    bgi::OutTextXY(150, 1, kFrequencyCaption);
    bgi::SetColor(bgi::White);
    bgi::OutTextXY(300, 1, kDurationCaption);
  }
}

void showNoteFields(EditorState& s, int16_t n) {
  const melody::NoteRecord& note = s.melody.notes[n];
  bgi::SetViewPort(50, 1, 150, 10, false);
  bgi::ClearViewPort();
  bgi::SetColor(bgi::White);
  bgi::OutTextXY(1, 1, "Nota: ");
  bgi::SetColor(bgi::Yellow);
  bgi::OutTextXY(45, 1, std::to_string(n));

  bgi::SetViewPort(250, 1, 299, 10, false);
  bgi::ClearViewPort();
  bgi::SetColor(bgi::Yellow);
  bgi::OutTextXY(1, 1, std::to_string(note.frequency));

  bgi::SetViewPort(400, 1, 469, 10, false);
  bgi::ClearViewPort();
  bgi::OutTextXY(1, 1, std::to_string(note.duration));

  bgi::SetViewPort(0, 0, 639, 479, true);
  // The change-file message is drawn at every turn, since the screen under
  // it was cleared.
  if (s.statusMessage != s.shownMessage || s.statusMessage == "Cambiar de fichero") {
    bgi::SetFillStyle(bgi::InterleaveFill, bgi::Blue);
    bgi::Bar(39, 461, 638, 478);
    bgi::SetColor(bgi::Cyan);
    outTextClipped(39, 461, 638, 478, 50 - 39, 465 - 461, s.statusMessage);
    bgi::SetViewPort(0, 0, 639, 479, true);
    s.shownMessage = s.statusMessage;
  }
  drawPositionBar(s);
  // The header and the message line in words, and the point that moves.
  kt::describeScreen("note", "Nota: " + std::to_string(n) + ", Frecuencia: " + std::to_string(note.frequency) +
                                 ", Duraci\xa2n: " + std::to_string(note.duration));
  kt::describeScreen("status", s.shownMessage);
  kt::cursorIsAt(n + kColumnOffset, s.editMode == kFrequencyMode ? note.frequencyRow : note.durationRow);
}

void drawPositionBar(const EditorState& s) {
  const int x = s.currentNote + kColumnOffset;
  bgi::SetColor(bgi::Cyan);
  bgi::Line(38, 440, 38, 458);
  // With note 1 current no note stands before the marker; a reversed
  // rectangle would paint the cyan edge at column 38.
  if (x - 1 >= 39) {
    bgi::SetFillStyle(bgi::SlashFill, bgi::Red);
    bgi::Bar(39, 441, x - 1, 458);
  }
  bgi::SetFillStyle(bgi::BkSlashFill, bgi::Red);
  bgi::Bar(x, 441, 638, 458);
  bgi::SetColor(bgi::White);
  bgi::Line(x, 441, x, 458);
}

void plotNote(const EditorState& s, int16_t n) {
  const melody::NoteRecord& note = s.melody.notes[n];
  const int x = n + kColumnOffset;
  bgi::PutPixel(x, note.frequencyRow, bgi::White);
  bgi::PutPixel(x, note.durationRow, bgi::Yellow);
  if (note.durationRow == note.frequencyRow) bgi::PutPixel(x, note.durationRow, bgi::Green);
}

void eraseBarMarker(const EditorState& s) {
  const int x = s.currentNote + kColumnOffset;
  bgi::SetColor(bgi::Black);
  bgi::Line(x, 441, x, 458);
}

void eraseNoteColumn(const EditorState& s) { eraseColumn(s.currentNote); }

void redrawNoteColumns(const EditorState& s, int16_t first, int16_t last) {
  for (int n = first; n <= last; ++n) {
    eraseColumn(n);
    plotNote(s, static_cast<int16_t>(n));
  }
}

// A row loaded from a file may stand anywhere; the move is made in int so
// that it can't wrap around.
void raiseRow(int16_t& row) {
  const int moved = row - 1;
  row = static_cast<int16_t>(moved < kTopRow ? kTopRow : moved);
}

void lowerRow(int16_t& row) {
  const int moved = row + 1;
  row = static_cast<int16_t>(moved > kZeroRow ? kZeroRow : moved);
}

}  // namespace tunedit
