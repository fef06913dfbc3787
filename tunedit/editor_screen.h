// The editor screen: frame, scale column, header fields, plot area, position
// bar and message line, and the rules that move a note's plotted rows.
#pragma once
#include <cstdint>

#include "tunedit/editor_state.h"

namespace tunedit {

// Screen places the commands need besides the drawing operations below.
constexpr int kColumnOffset = 38;  // note n is drawn in column n + 38
constexpr int kTopRow = 11;
constexpr int kZeroRow = 440;

void startGraphics();
void drawEditorScreen(const EditorState& s);
void drawScaleColumn();
void drawModeLabels(const EditorState& s);
void showNoteFields(EditorState& s, int16_t n);
void drawPositionBar(const EditorState& s);
void plotNote(const EditorState& s, int16_t n);
void eraseBarMarker(const EditorState& s);
void eraseNoteColumn(const EditorState& s);
// The columns of notes first..last blackened and plotted again, as an insert
// or a delete leaves them.
void redrawNoteColumns(const EditorState& s, int16_t first, int16_t last);
void raiseRow(int16_t& row);
void lowerRow(int16_t& row);

}  // namespace tunedit
