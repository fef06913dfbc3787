/*
 * Converts between melody records and the plain note list. Reading drops silent records; writing
 * first joins rests, then splits, clamps and counts what the record limits change.
 */
#include "melody/note_list.h"

#include <algorithm>
#include <cmath>

namespace melody {

// Each step up is 20: 440 gives row 418 and 8570 gives row 12. The floor of 11 holds from 8580 on.
int16_t rowOfValue(int value) { return static_cast<int16_t>(std::max(11, 440 - value / 20)); }

NoteList noteListOfFile(std::span<const uint8_t> bytes) {
  NoteList sounds;
  for (size_t at = 0; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    uint8_t rec[kRecordSize];
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), kRecordSize, rec);
    const NoteRecord note = decodeRecord(rec);
    // The cast makes a negative stored value a large one: -1 reads as 65535.
    const auto hz = static_cast<uint16_t>(note.frequency);
    const auto ms = static_cast<uint16_t>(note.duration);
    if (ms == 0) continue;
    sounds.push_back({hz <= kSilentUpToHz ? 0 : hz, ms});
  }
  return sounds;
}

MadeMelody melodyOfNoteList(const NoteList& sounds) {
  // Rests that meet, once the empty sounds between them are gone, are one.
  NoteList joined;
  for (const Sound& s : sounds) {
    if (s.ms <= 0) continue;
    const bool rest = s.hz <= 0;
    // Rests are stored as exactly 0 below, so this test also finds those that came in negative.
    if (rest && !joined.empty() && joined.back().hz == 0) {
      joined.back().ms += s.ms;
      continue;
    }
    joined.push_back({rest ? 0 : s.hz, s.ms});
  }
  MadeMelody made;
  for (const Sound& s : joined) {
    // Rounded up: 20000 ms makes 3 pieces, of 8560, 8560 and 2880 ms.
    const int64_t pieces = (s.ms + kLongestMs - 1) / kLongestMs;
    const int64_t room = kNoteSlots - static_cast<int64_t>(made.notes.size());
    const int64_t kept = std::min(pieces, room);
    // The loop goes on when the slots are full, so that later pieces are counted too.
    if (pieces > room) made.dropped += pieces - room;
    const auto hz = static_cast<int16_t>(s.hz == 0 ? kRestHz : std::clamp(s.hz, kLowestToneHz, kHighestHz));
    if (s.hz != 0 && hz != s.hz) made.clamped += kept;
    for (int64_t left = s.ms, n = 0; n < kept; ++n, left -= kLongestMs) {
      const auto ms = static_cast<int16_t>(std::min<int64_t>(left, kLongestMs));
      made.notes.push_back({hz, ms, rowOfValue(hz), rowOfValue(ms)});
    }
  }
  return made;
}

std::vector<uint8_t> fileBytes(const std::vector<NoteRecord>& notes) {
  std::vector<uint8_t> bytes;
  bytes.reserve(notes.size() * kRecordSize);
  for (const NoteRecord& note : notes) {
    uint8_t rec[kRecordSize];
    encodeRecord(note, rec);
    bytes.insert(bytes.end(), rec, rec + kRecordSize);
  }
  return bytes;
}

double equalTemperedHz(double pitch) { return 440.0 * std::exp2((pitch - 69.0) / 12.0); }

}  // namespace melody
