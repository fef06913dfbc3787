// The value each mode works on, its limits and the words of its messages,
// for the commands of the keys and of the pointer.
#pragma once
#include <cstdint>

#include "melody/note_list.h"
#include "tunedit/editor_state.h"

namespace tunedit {

struct ModeRule {
  int minimum, maximum;
  const char* unit1;
  const char* unit20;
  const char* unit;  // after a value the pointer set
  const char* minimumMessage;
  const char* maximumMessage;
  const char* copyMessage;
};

inline constexpr ModeRule kModeRules[2] = {
    {melody::kRestHz, melody::kHighestHz, " 1 Hz.", " 20 Hz.", " Hz.", "Frecuencia m\xa1nima", "Frecuencia m\xa0xima",
     "Copiar frecuencia anterior"},
    {0, melody::kLongestMs, " 1 mseg.", " 20 mseg.", " mseg.", "Duraci\xa2n m\xa1nima", "Duraci\xa2n m\xa0xima",
     "Copiar duraci\xa2n anterior"},
};

inline const ModeRule& rule(const EditorState& s) { return kModeRules[s.editMode == kDurationMode ? 1 : 0]; }

inline int16_t& modeValue(EditorState& s, int16_t n) {
  melody::NoteRecord& note = s.melody.notes[n];
  return s.editMode == kDurationMode ? note.duration : note.frequency;
}

inline int16_t& modeRow(EditorState& s, int16_t n) {
  melody::NoteRecord& note = s.melody.notes[n];
  return s.editMode == kDurationMode ? note.durationRow : note.frequencyRow;
}

}  // namespace tunedit
