// The global data of the drawing editor, as one plain record: the button
// tables, the selections, the cursor, the status line, the picture file and
// the steps that can be taken back. A fresh record is a program that has not
// started yet.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "paint/undo_store.h"
#include "platform/platform.h"

namespace paint {

struct PanelButton {
  int16_t index = 0;
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
  int16_t fillColor = 0;
  int16_t fillPattern = 0;
  int16_t toolNumber = 0;
  int16_t icon = 0;
};

constexpr int kColorCount = 16;
constexpr int kPatternCount = 10;
constexpr int kThicknessCount = 2;
constexpr int kToolCount = 8;
constexpr int kExitTool = 8;

// Longest text the status line keeps.
constexpr std::size_t kMaxText = 255;

// What a loop that reads keys is to do (paint/pointer.h): a key, or the
// cursor's whole move to a point of the drawing area, or a panel's button
// chosen; and inside the pointer's work, the pen's walk to a point, one
// key of a step at a time.
struct Command {
  enum class Kind : uint8_t { kKey, kCursorTo, kChoose, kWalkTo };
  Kind kind = Kind::kKey;
  kt::KeyCode key = 0;
  int16_t x = 0, y = 0;  // kCursorTo, kWalkTo: drawing-area coordinates; kChoose: x is the button
};

// What the pointer's events still have to do: the commands they stand for,
// in order; an event handed on to the loop that runs next; the press under
// way in the drawing area.
struct PointerWork {
  static constexpr int kQueueSize = 4;
  Command queue[kQueueSize];
  int head = 0, count = 0;
  bool walking = false;  // the walk at the head of the queue has begun, from (walkX, walkY)
  int16_t walkX = 0, walkY = 0;
  int walkStep = 0;
  bool pending = false;  // event is for the loop that reads next
  kt::PointerEvent event;
  bool opening = false;            // and it is the menu's press that opened a panel
  bool dragging = false;           // a press in the drawing area, not yet released
  bool releaseTakesPoint = false;  // the press took a point of a shape that needs another
  int16_t pressX = 0, pressY = 0;  // the press's point
};

struct PaintState {
  // Tables numbered from 1; entry 0 is unused.
  PanelButton colorButtons[kColorCount + 1];
  PanelButton patternButtons[kPatternCount + 1];
  PanelButton thicknessButtons[kThicknessCount + 1];
  PanelButton toolButtons[kToolCount + 1];

  // Selections: current is chosen, previous is the one shown pressed.
  int8_t currentColor = 16;
  int8_t previousColor = 16;
  int8_t currentPattern = 1;
  int8_t previousPattern = 1;
  int8_t currentThickness = 1;
  int8_t previousThickness = 1;
  int8_t currentTool = 1;
  int8_t previousTool = 1;

  kt::KeyCode lastKey = 0;
  bool quitRequested = false;
  bool penDown = true;

  // Cursor, in drawing-area viewport coordinates.
  int16_t cursorX = 280;
  int16_t cursorY = 196;
  bool cursorFirstStep = true;
  int16_t nextX = 0;
  int16_t nextY = 0;
  uint8_t pixelUnderCursor = 0;

  std::string statusText;
  bool statusHeld = false;  // statusText stays on the status line until the next key

  // The picture, its file and the steps that can be taken back.
  std::vector<uint8_t> picture;  // the drawing area's own pixels (paint/drawing_area.h)
  std::string pictureName;
  bool nameChosenByPaint = false;  // no name was given and none saved to yet: a new DIBUJOnn.PNG
  bool imported = false;           // opened from a picture paint can't keep as it was: saved to a new name
  bool pictureKept = false;        // the end's recovery has run
  kt::FileStamp pictureStamp;      // the picture file as paint read or last wrote it
  std::string recoveredFrom;       // the recovery file opened by --recover, until the picture is saved
  UndoStore undo;

  PointerWork pointer;

  int16_t adapter = 0;
  int16_t mode = 0;
};

// The drawing colour: colour buttons are numbered from 1, colours from 0.
inline int drawingColor(const PaintState& s) { return s.currentColor - 1; }

}  // namespace paint
