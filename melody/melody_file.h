// The melody: 600 note slots, the current melody file's name, and the melody
// file itself, a headerless sequence of 8-byte little-endian records.
// Used by the melody editor and the melody player.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace melody {

struct NoteRecord {
  int16_t frequency;     // Hz
  int16_t duration;      // ms; the note counts when above 0
  int16_t frequencyRow;  // screen row of the frequency point
  int16_t durationRow;   // screen row of the duration point
};

constexpr NoteRecord kDefaultNote{10, 0, 440, 440};
constexpr int kNoteSlots = 600;
constexpr int kRecordSize = 8;        // bytes of one note in the file
constexpr size_t kMaxFileName = 255;  // characters
// A melody file's name: the prefix, the name part as given, the suffix.
constexpr char kFilePrefix[] = "KT";
constexpr char kFileSuffix[] = ".SND";

inline bool counts(const NoteRecord& n) { return n.duration > 0; }

struct Melody {
  NoteRecord notes[kNoteSlots + 1];  // slots 1..600; [0] unused
  std::string fileName;              // at most 255 characters
};

std::string melodyFileName(const std::string& namePart);  // prefix + part + suffix, cut to 255
void encodeRecord(const NoteRecord& note, uint8_t (&rec)[kRecordSize]);
NoteRecord decodeRecord(const uint8_t (&rec)[kRecordSize]);

// The next whole record of an open melody file; false at the end. Bytes
// that make no whole record are not a note.
bool readNote(kt::RecordReader& file, NoteRecord& note);

void resetTable(Melody& m);
void loadMelody(Melody& m, const std::string& firstArgument);
// Writes every counting note, in slot order, replacing the file atomically.
// On failure the earlier file is untouched and the error is returned.
kt::IoError saveMelody(const Melody& m);
// The same under another name; fileName stays as it is.
kt::IoError saveMelodyAs(const Melody& m, const std::string& name);

}  // namespace melody
