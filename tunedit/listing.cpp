/*
 * Turns the note table into text, heading first and then the notes in slot order, handing each
 * finished line to the printer before building the next note's.
 */
#include "tunedit/listing.h"

#include <cstdio>

namespace tunedit {

namespace {

const char* const kLineEnd = "\r\n";
const char* const kHeading = "   Nota          Frecuencia        Duraci\xa2n";
const char* const kRule = "-------------------------------------------";

}  // namespace

std::string noteLine(int n, const melody::NoteRecord& note) {
  // A number wider than its field is written whole and pushes the rest right.
  char line[64];
  // Slot 7 with frequency 440 and duration 200 prints 7 padded to six places, 440 to five and 200
  // to four.
  std::snprintf(line, sizeof line, "%6d -   -   -  %5d  -   -   -  %4d\r\n", n, note.frequency, note.duration);
  return line;
}

kt::IoError printListing(const EditorState& s) {
  for (const std::string& line : {"   " + s.melody.fileName + kLineEnd, std::string(kLineEnd),
                                  std::string(kHeading) + kLineEnd, std::string(kRule) + kLineEnd}) {
    if (kt::IoError e = kt::printerWrite(line)) return e;
  }
  for (int n = 1; n <= melody::kNoteSlots; ++n) {
    if (!melody::counts(s.melody.notes[n])) continue;
    if (kt::IoError e = kt::printerWrite(noteLine(n, s.melody.notes[n]))) return e;
  }
  return {};
}

}  // namespace tunedit
