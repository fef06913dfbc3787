/*
 * Turns the slot table into a file of fixed-size records and back. Loading fills slots from 1 in
 * file order and gives the rest the default note. Saving skips notes that don't count, so gaps
 * close up and a reloaded note may sit in a lower slot.
 */
#include "melody/melody_file.h"

namespace melody {

namespace {

void putField(int16_t value, uint8_t* at) {
  // Shifting the unsigned form gives plain bits for negatives too: -2 is 0xFFFE, stored as FE FF.
  const auto bits = static_cast<uint16_t>(value);
  at[0] = static_cast<uint8_t>(bits & 0xFF);
  at[1] = static_cast<uint8_t>(bits >> 8);
}

int16_t getField(const uint8_t* at) { return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8))); }

}  // namespace

std::string melodyFileName(const std::string& namePart) {
  std::string name = kFilePrefix + namePart + kFileSuffix;
  // The cut falls on the end: a name part over 249 characters loses suffix letters first.
  if (name.size() > kMaxFileName) name.resize(kMaxFileName);
  return name;
}

void encodeRecord(const NoteRecord& note, uint8_t (&rec)[kRecordSize]) {
  putField(note.frequency, rec + 0);
  putField(note.duration, rec + 2);
  putField(note.frequencyRow, rec + 4);
  putField(note.durationRow, rec + 6);
}

NoteRecord decodeRecord(const uint8_t (&rec)[kRecordSize]) {
  return NoteRecord{getField(rec + 0), getField(rec + 2), getField(rec + 4), getField(rec + 6)};
}

bool readNote(kt::RecordReader& file, NoteRecord& note) {
  if (kt::endOfFile(file)) return false;
  uint8_t rec[kRecordSize];
  // A short tail leaves note untouched: 20 bytes give two notes, and the third slot gets its
  // default in loadMelody.
  if (kt::readRecord(file, rec) < kRecordSize) return false;
  note = decodeRecord(rec);
  return true;
}

void resetTable(Melody& m) {
  for (int slot = 1; slot <= kNoteSlots; ++slot) m.notes[slot] = kDefaultNote;
}

void loadMelody(Melody& m, const std::string& firstArgument) {
  m.fileName = melodyFileName(firstArgument);
  kt::RecordReader file;
  if (!kt::openRecordFile(m.fileName, file)) {
    resetTable(m);
    return;
  }
  // Advances only after a successful read, so the second loop starts at the first unfilled slot,
  // or at 601 when the table is full.
  int slot = 1;
  while (slot <= kNoteSlots && readNote(file, m.notes[slot])) ++slot;
  for (; slot <= kNoteSlots; ++slot) m.notes[slot] = kDefaultNote;
  kt::closeRecordFile(file);
}

kt::IoError saveMelody(const Melody& m) { return saveMelodyAs(m, m.fileName); }

kt::IoError saveMelodyAs(const Melody& m, const std::string& name) {
  kt::RecordWriter file;
  if (kt::IoError error = kt::createRecordFile(name, file)) {
    kt::abandonRecordFile(file);
    return error;
  }
  for (int slot = 1; slot <= kNoteSlots; ++slot) {
    if (!counts(m.notes[slot])) continue;
    uint8_t rec[kRecordSize];
    encodeRecord(m.notes[slot], rec);
    if (kt::IoError error = kt::writeRecord(file, rec)) {
      kt::abandonRecordFile(file);
      return error;
    }
  }
  // Each failing step abandons the writer before returning its error; only a successful commit
  // ends without that.
  if (kt::IoError error = kt::commitRecordFile(file)) {
    kt::abandonRecordFile(file);
    return error;
  }
  return {};
}

}  // namespace melody
