// The one line a melody can hold of a MIDI file's notes: at each moment the
// highest note sounding, as a synthesizer would sound it (a re-struck key
// starts a new note, the bend and its range move the notes that sound).
#pragma once
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "melody/import_line.h"
#include "melody/midi_tracks.h"

namespace melody::midi {

// What a channel's controllers set.
struct Channel {
  int bend = 8192;
  double range = 2;  // semitones, RPN 0
  int rpnMsb = 127, rpnLsb = 127;
};

// A key that sounds: its frequency, which note-on began it (0: silent) and when.
struct Voice {
  double hz = 0;
  uint64_t serial = 0;
  uint64_t since = 0;
};

struct MidiLine {
  MidiLine(ImportLine& out, const Clock& clock, const ImportOptions& options);

  // The events of one tick, in the file's order, then what is heard after them.
  void play(std::vector<Event>& group);
  void show(uint64_t tick);
  // The end of the line, at the tracks' end.
  void end(uint64_t tick);

  bool percussion = false;  // a note left out for being the percussion channel's
  bool anyNote = false;     // a note of the channels taken

 private:
  ImportLine& out;
  const Clock& clock;
  const ImportOptions& options;
  Channel channels[16];
  std::vector<Voice> voices = std::vector<Voice>(16 * 128);
  std::set<std::pair<double, uint64_t>> sounding;  // highest last; of two as high, the later
  uint64_t serial = 0;
  uint64_t shown = 0;  // the serial of the note in hand, 0 for a rest
  double shownHz = 0;
  int64_t shownSinceMs = 0;  // where the record in hand began, in the melody's ms

  bool taken(int ch);
  Voice& voice(int ch, int key) { return voices[static_cast<size_t>(ch * 128 + key)]; }
  double hzOf(int ch, int key) const;
  void start(int ch, int key, uint64_t tick);
  void stop(int ch, int key);
  void retune(int ch);
  void control(Channel& c, int ch, uint8_t number, uint8_t value);
  void take(const Event& e, uint64_t tick);
};

}  // namespace melody::midi
