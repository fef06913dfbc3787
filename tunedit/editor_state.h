// The melody editor's global data, as one plain record: the melody (its note
// table and file name) and the editor state the commands and the screen share.
#pragma once
#include <cstdint>
#include <string>

#include "melody/melody_file.h"
#include "platform/platform.h"

namespace tunedit {

constexpr uint8_t kFrequencyMode = 0;
constexpr uint8_t kDurationMode = 1;

struct EditorState {
  melody::Melody melody{};                                  // NoteTable and fileName
  uint16_t lastKey = 0;                                     // the last key read; 27 ends the loop
  int16_t currentNote = 1;                                  // 1..600
  uint8_t editMode = kFrequencyMode;                        // 0 frequency, 1 duration
  std::string statusMessage = "Inicio de programa";         // what the message line is to show
  std::string shownMessage = " ";                           // what it shows now
  melody::NoteRecord savedNotes[melody::kNoteSlots + 1]{};  // the table as its file holds it
  kt::FileStamp fileStamp;                                  // the melody file as the editor read or last wrote it
  std::string recoveredFrom;  // the recovery file opened by --recover, until the melody is saved
};

}  // namespace tunedit
