// Melody notes compared and shown in the tests' messages.
#pragma once
#include <ostream>

#include "melody/melody_file.h"

namespace melody {

inline bool operator==(const NoteRecord& a, const NoteRecord& b) {
  return a.frequency == b.frequency && a.duration == b.duration && a.frequencyRow == b.frequencyRow &&
         a.durationRow == b.durationRow;
}

inline std::ostream& operator<<(std::ostream& os, const NoteRecord& n) {
  return os << "{" << n.frequency << "," << n.duration << "," << n.frequencyRow << "," << n.durationRow << "}";
}

}  // namespace melody
