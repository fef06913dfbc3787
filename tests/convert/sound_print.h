// Sounds compared and printed, for the tests' expectations.
#pragma once
#include <ostream>

#include "melody/note_list.h"

namespace melody {
inline bool operator==(const Sound& a, const Sound& b) { return a.hz == b.hz && a.ms == b.ms; }
inline std::ostream& operator<<(std::ostream& os, const Sound& s) {
  return os << "{" << s.hz << " Hz, " << s.ms << " ms}";
}
}  // namespace melody
