// The melody editor's global data, as one plain record: the melody (its note
// table and file name), the editor state the commands and the screen share,
// the changes that can be taken back and the pointer's press under way.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "melody/melody_file.h"
#include "platform/platform.h"

namespace tunedit {

constexpr uint8_t kFrequencyMode = 0;
constexpr uint8_t kDurationMode = 1;

// One change to the melody: the slots from first on as they were and as
// they became, and the current note before and after it.
struct NoteChange {
  int16_t noteBefore = 1, noteAfter = 1;
  int16_t first = 1;
  std::vector<melody::NoteRecord> before, after;
};

// The changes that Ctrl+Z takes back (steps[0..position)) and Ctrl+Y brings
// back (the rest); the one under way, from the table as it began.
struct NoteHistory {
  static constexpr size_t kMostSteps = 1024;
  std::deque<NoteChange> steps;
  size_t position = 0;
  bool open = false;
  int16_t noteAtOpen = 1;
  melody::NoteRecord table[melody::kNoteSlots + 1]{};
};

// A press of the pointer under way: on the plot (where a drag sets values)
// or the position bar; the drag begins once it has left the press's pixel.
struct PointerPress {
  bool down = false;
  bool setsValues = false;
  bool dragging = false;
  bool pastLimit = false;  // the drag is past a limit of the value (beeped once)
  int16_t x = 0, y = 0;    // where the press, then the drag, last was
  int16_t pressX = 0, pressY = 0;
};

struct EditorState {
  melody::Melody melody{};                                  // NoteTable and fileName
  uint16_t lastKey = 0;                                     // the last key read; 27 ends the loop
  int16_t currentNote = 1;                                  // 1..600
  uint8_t editMode = kFrequencyMode;                        // 0 frequency, 1 duration
  std::string statusMessage = "Inicio de programa";         // what the message line is to show
  std::string shownMessage = " ";                           // what it shows now
  melody::NoteRecord savedNotes[melody::kNoteSlots + 1]{};  // the table as its file holds it
  NoteHistory history;
  bool pointerTurn = false;  // this turn's command is pointerEvent, not lastKey
  kt::PointerEvent pointerEvent;
  PointerPress press;
};

}  // namespace tunedit
