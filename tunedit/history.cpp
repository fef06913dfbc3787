/*
 * Keeps undo steps as the span of note slots that a command altered, before and after. commandTurn
 * opens a change ahead of a command and closes it afterwards, or at the pointer's release, so a
 * whole drag becomes one step.
 */
#include "tunedit/history.h"

#include <algorithm>
#include <cstring>

#include "tunedit/commands.h"
#include "tunedit/editor_screen.h"

namespace tunedit {

namespace {

bool sameNote(const melody::NoteRecord& a, const melody::NoteRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The change's slots as they were (or became) back in the table, drawn
// again, and the current note where it was (or went).
void putBack(EditorState& s, const NoteChange& c, const std::vector<melody::NoteRecord>& notes, int16_t note) {
  std::copy(notes.begin(), notes.end(), &s.melody.notes[c.first]);
  redrawNoteColumns(s, c.first, static_cast<int16_t>(c.first + notes.size() - 1));
  goToNote(s, note);
}

}  // namespace

void openChange(EditorState& s) {
  NoteHistory& h = s.history;
  // A drag spans several turns; the snapshot from its first turn must stay.
  if (h.open) return;
  std::copy(std::begin(s.melody.notes), std::end(s.melody.notes), std::begin(h.table));
  h.noteAtOpen = s.currentNote;
  h.open = true;
}

void closeChange(EditorState& s) {
  NoteHistory& h = s.history;
  if (!h.open) return;
  h.open = false;
  // Most commands change nothing: one comparison of the whole table tells.
  if (std::memcmp(h.table, s.melody.notes, sizeof h.table) == 0) return;
  int first = 1, last = melody::kNoteSlots;
  while (first <= last && sameNote(h.table[first], s.melody.notes[first])) ++first;
  while (last >= first && sameNote(h.table[last], s.melody.notes[last])) --last;
  // Reached when only slot 0 differs, which is no note.
  if (first > last) return;
  NoteChange c;
  c.noteBefore = h.noteAtOpen;
  c.noteAfter = s.currentNote;
  c.first = static_cast<int16_t>(first);
  c.before.assign(&h.table[first], &h.table[last] + 1);
  c.after.assign(&s.melody.notes[first], &s.melody.notes[last] + 1);
  // A new change discards the steps still to be redone: with 5 steps and position 3, steps 3 and 4
  // go and the new one becomes step 3.
  h.steps.resize(h.position);
  h.steps.push_back(std::move(c));
  if (h.steps.size() > NoteHistory::kMostSteps) h.steps.pop_front();
  h.position = h.steps.size();
}

void takeBack(EditorState& s) {
  // A drag still open becomes a step first, and is then the one taken back.
  closeChange(s);
  NoteHistory& h = s.history;
  if (h.position == 0) {
    s.statusMessage = "Nada que deshacer";
    return beep();
  }
  const NoteChange& c = h.steps[--h.position];
  putBack(s, c, c.before, c.noteBefore);
  // Set after putBack, because goToNote writes its own messages on the way.
  s.statusMessage = "Deshacer";
}

void bringBack(EditorState& s) {
  closeChange(s);
  NoteHistory& h = s.history;
  if (h.position == h.steps.size()) {
    s.statusMessage = "Nada que rehacer";
    return beep();
  }
  const NoteChange& c = h.steps[h.position++];
  putBack(s, c, c.after, c.noteAfter);
  s.statusMessage = "Rehacer";
}

void forgetChanges(EditorState& s) {
  s.history.steps.clear();
  s.history.position = 0;
  // With the snapshot dropped, the closeChange that ends this turn records nothing, so a change of
  // file can't be undone.
  s.history.open = false;
}

}  // namespace tunedit
