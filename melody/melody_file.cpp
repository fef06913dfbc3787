/*
 * Moves a melody between its note table and its file through the platform's record functions.
 * Loading resets the table, fills the slots from 1 on and keeps the raw bytes past the last slot;
 * saving writes the counting notes, then those bytes, and commits only if every step before
 * succeeded.
 */
#include "melody/melody_file.h"

#include <algorithm>

namespace melody {

namespace {

void putField(int16_t value, uint8_t* at) {
  // Split by shifts, so the file's byte order doesn't depend on the machine: 440 is 0x01B8,
  // written B8 01.
  const auto bits = static_cast<uint16_t>(value);
  at[0] = static_cast<uint8_t>(bits & 0xFF);
  at[1] = static_cast<uint8_t>(bits >> 8);
}

int16_t getField(const uint8_t* at) { return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8))); }

}  // namespace

std::string melodyFileName(const std::string& namePart) {
  std::string name = kFilePrefix + namePart + kFileSuffix;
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
  // A short tail ends the reading and leaves note as it was, so its slot keeps the default.
  if (kt::readRecord(file, rec) < kRecordSize) return false;
  note = decodeRecord(rec);
  return true;
}

void resetTable(Melody& m) {
  for (int slot = 1; slot <= kNoteSlots; ++slot) m.notes[slot] = kDefaultNote;
  m.fileRecords = 0;
  m.beyond.clear();
}

void loadMelody(Melody& m, const std::string& firstArgument) {
  m.fileName = melodyFileName(firstArgument);
  readMelodyFile(m, m.fileName);
}

void readMelodyFile(Melody& m, const std::string& path) {
  resetTable(m);
  kt::RecordReader file;
  if (!kt::openRecordFile(path, file)) return;
  int slot = 1;
  while (slot <= kNoteSlots && readNote(file, m.notes[slot])) ++slot;
  // slot stands one past the last slot filled, 601 when the table is full.
  m.fileRecords = slot - 1;
  // Past the 600th record, the rest as it is, in reads of the reader's size.
  uint8_t rest[kt::kRecordReadAhead];
  size_t restBytes = 0;
  while (!kt::endOfFile(file)) {
    const int n = kt::readRecord(file, rest);
    if (n <= 0) break;
    m.beyond.insert(m.beyond.end(), rest, rest + n);
    restBytes += static_cast<size_t>(n);
  }
  m.fileRecords += static_cast<int>(std::min<size_t>(restBytes / kRecordSize, 1u << 30));
  // A file of 4820 bytes leaves 20 past the slots: 2 whole records, so fileRecords is 602 and all
  // 20 bytes stay. With 4805 bytes the 5 left over make no record and are dropped.
  if (m.fileRecords <= kNoteSlots) m.beyond.clear();  // bytes after the last whole record are no note
  kt::closeRecordFile(file);
}

kt::IoError saveMelody(const Melody& m, kt::FileStamp* written) { return saveMelodyAs(m, m.fileName, written); }

kt::IoError saveMelodyAs(const Melody& m, const std::string& name, kt::FileStamp* written) {
  kt::RecordWriter file;
  kt::IoError error = kt::createRecordFile(name, file);
  for (int slot = 1; !error && slot <= kNoteSlots; ++slot) {
    // Empty slots leave no gap in the file, so the notes after them move to lower slots at the
    // next load.
    if (!counts(m.notes[slot])) continue;
    uint8_t rec[kRecordSize];
    encodeRecord(m.notes[slot], rec);
    error = kt::writeRecord(file, rec);
  }
  if (!error && !m.beyond.empty()) error = kt::writeRecord(file, m.beyond);
  if (!error) error = kt::commitRecordFile(file);
  // Put in place even when the commit then failed (the page's storage refused it).
  if (written) *written = file.written;
  // Reached on success and failure alike, so the writer is let go on every path; error still holds
  // the first failure.
  kt::abandonRecordFile(file);
  return error;
}

}  // namespace melody
