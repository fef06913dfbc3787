// What every import must give, whatever the file: a melody of at most 600
// notes within the editor's ranges, on the rows its upward steps give, that
// comes back note for note when it is exported to MIDI and imported again.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

#include "melody/midi_file.h"
#include "melody/note_list.h"

namespace fuzzing {

[[noreturn]] inline void fail(const char* target, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", target, what.c_str());
  std::abort();
}

// A message of the reader, as the converter shows it after a name: one
// line, short, nothing a terminal obeys.
inline void checkMessage(const char* target, const std::string& text) {
  if (text.size() > 200) fail(target, "a message of " + std::to_string(text.size()) + " bytes");
  for (const unsigned char c : text)
    if (c < 0x20 || c == 0x7F) fail(target, "a control byte in a message: " + text);
}

// What every reader answers: ok and its error agree, the messages are tidy,
// and what it takes is a melody the editor could hold, kept to 600 notes.
inline void checkAnswer(const char* target, const melody::Import& r) {
  if (r.ok != r.error.empty()) fail(target, "ok and the error disagree: " + r.error);
  checkMessage(target, r.error);
  checkMessage(target, r.notice);
  if (!r.ok) return;
  bool tone = false;
  for (const melody::Sound& s : r.sounds) tone = tone || s.hz > 0;
  if (!tone) fail(target, "taken, with no tone");
  if (r.notesPast < 0) fail(target, "a negative count of notes past the melody");
  if (r.notesPast > 0 && melody::melodyOfNoteList(r.sounds).notes.size() != melody::kNoteSlots)
    fail(target, "notes counted past a melody that is not full");
}

inline void checkImport(const char* target, const melody::NoteList& sounds) {
  for (const melody::Sound& s : sounds)
    if (s.ms <= 0 || s.hz < 0) fail(target, "a sound of " + std::to_string(s.ms) + " ms at " + std::to_string(s.hz));
  const melody::MadeMelody made = melody::melodyOfNoteList(sounds);
  if (made.notes.size() > melody::kNoteSlots) fail(target, "more than 600 notes");
  if (made.dropped > 0 && made.notes.size() != melody::kNoteSlots) fail(target, "dropped notes with room left");
  for (size_t i = 0; i < made.notes.size(); ++i) {
    const melody::NoteRecord& n = made.notes[i];
    const bool rest = n.frequency == melody::kRestHz;
    if (!rest && (n.frequency < melody::kLowestToneHz || n.frequency > melody::kHighestHz))
      fail(target, "a frequency of " + std::to_string(n.frequency));
    if (n.duration < 1 || n.duration > melody::kLongestMs) fail(target, "a duration of " + std::to_string(n.duration));
    if (n.frequencyRow != melody::rowOfValue(n.frequency) || n.durationRow != melody::rowOfValue(n.duration))
      fail(target, "rows that the upward steps don't give");
    // Rests meet only where a long one was split.
    if (rest && i > 0 && made.notes[i - 1].frequency == melody::kRestHz &&
        made.notes[i - 1].duration != melody::kLongestMs)
      fail(target, "two rests in a row");
  }
  const std::vector<uint8_t> file = melody::fileBytes(made.notes);
  const melody::MidiMelody back = melody::readMidi(melody::writeMidi(melody::noteListOfFile(file), "fuzz"), 0);
  if (!back.ok) fail(target, "the export does not read back: " + back.error);
  if (melody::fileBytes(melody::melodyOfNoteList(back.sounds).notes) != file)
    fail(target, "the melody does not come back from its MIDI export");
}

}  // namespace fuzzing
