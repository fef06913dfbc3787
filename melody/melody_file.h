// The melody: 600 note slots, the current melody file's name, and the melody
// file itself, a headerless sequence of 8-byte little-endian records.
// Used by the melody editor and the melody player.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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
  // A file of more than 600 records: how many it has, and its bytes past the
  // 600th, which every save writes back after the notes, as they were.
  int fileRecords = 0;
  std::vector<uint8_t> beyond;
};

std::string melodyFileName(const std::string& namePart);  // prefix + part + suffix, cut to 255
void encodeRecord(const NoteRecord& note, uint8_t (&rec)[kRecordSize]);
NoteRecord decodeRecord(const uint8_t (&rec)[kRecordSize]);

// The next whole record of an open melody file; false at the end. Bytes
// that make no whole record are not a note.
bool readNote(kt::RecordReader& file, NoteRecord& note);

void resetTable(Melody& m);  // every slot the default note, and nothing beyond them
void loadMelody(Melody& m, const std::string& firstArgument);
// The records of the file at path into the table, and what lies past its
// 600th; an empty table when it can't be opened. fileName stays as it is.
void readMelodyFile(Melody& m, const std::string& path);
// Writes every counting note, in slot order, then the bytes beyond,
// replacing the file atomically. On failure the earlier file is untouched
// and the error is returned; written (when given) gets the file as written,
// which exists only when it was put in place (also by a save that failed
// after that, when the page's storage refused the rename).
kt::IoError saveMelody(const Melody& m, kt::FileStamp* written = nullptr);
// The same under another name; fileName stays as it is.
kt::IoError saveMelodyAs(const Melody& m, const std::string& name, kt::FileStamp* written = nullptr);

}  // namespace melody
