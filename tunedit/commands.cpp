#include "tunedit/commands.h"

#include <algorithm>
#include <string>

#include "melody/note_list.h"
#include "platform/bgi.h"
#include "platform/platform.h"
#include "tunedit/editor_screen.h"
#include "tunedit/history.h"
#include "tunedit/listing.h"
#include "tunedit/modes.h"
#include "tunedit/naming.h"
#include "tunedit/pointer.h"
#include "tunedit/recovery.h"

namespace tunedit {

namespace {

const char kUpArrow = 24, kDownArrow = 25, kRightArrow = 26, kLeftArrow = 27;
const char* const kChangeFileMessage = "Cambiar de fichero";

// The sum is taken in int so that a value loaded from a file can't wrap past
// a limit; a result past the limit is set to the limit.
bool passedLimit(EditorState& s, int result, bool raise) {
  const ModeRule& r = rule(s);
  if (raise ? result <= r.maximum : result >= r.minimum) return false;
  s.statusMessage = raise ? r.maximumMessage : r.minimumMessage;
  modeValue(s, s.currentNote) = static_cast<int16_t>(raise ? r.maximum : r.minimum);
  beep();
  return true;
}

void nextNote(EditorState& s) {
  s.statusMessage = std::string(1, kRightArrow);
  eraseBarMarker(s);
  ++s.currentNote;
  if (s.currentNote > melody::kNoteSlots) {
    s.statusMessage = "--->\xb3";
    s.currentNote = melody::kNoteSlots;
    beep();
  }
}

void previousNote(EditorState& s) {
  s.statusMessage = std::string(1, kLeftArrow);
  eraseBarMarker(s);
  --s.currentNote;
  if (s.currentNote < 1) {
    s.statusMessage = "\xb3<---";
    s.currentNote = 1;
    beep();
  }
}

void lastNote(EditorState& s) {
  s.statusMessage = "\x1a\xb3";
  eraseBarMarker(s);
  s.currentNote = melody::kNoteSlots;
  beep();
}

void firstNote(EditorState& s) {
  s.statusMessage = "\xb3\x1b";
  eraseBarMarker(s);
  s.currentNote = 1;
  beep();
}

void stepBy20(EditorState& s, bool raise) {
  eraseNoteColumn(s);
  const int result = modeValue(s, s.currentNote) + (raise ? 20 : -20);
  if (passedLimit(s, result, raise)) return;
  modeValue(s, s.currentNote) = static_cast<int16_t>(result);
  s.statusMessage = std::string(1, raise ? kUpArrow : kDownArrow) + rule(s).unit20;
  if (raise) {
    raiseRow(modeRow(s, s.currentNote));
  } else {
    lowerRow(modeRow(s, s.currentNote));
  }
}

void stepBy1(EditorState& s, bool raise) {
  const int result = modeValue(s, s.currentNote) + (raise ? 1 : -1);
  if (passedLimit(s, result, raise)) return;
  modeValue(s, s.currentNote) = static_cast<int16_t>(result);
  s.statusMessage = std::string(1, raise ? kUpArrow : kDownArrow) + rule(s).unit1;
  // The row moves only when the value lands on a multiple of 20.
  if (result % 20 == 0) {
    eraseNoteColumn(s);
    if (raise) {
      raiseRow(modeRow(s, s.currentNote));
    } else {
      lowerRow(modeRow(s, s.currentNote));
    }
  }
}

void copyPrevious(EditorState& s) {
  if (s.currentNote == 1) return;
  s.statusMessage = rule(s).copyMessage;
  eraseNoteColumn(s);
  modeValue(s, s.currentNote) = modeValue(s, static_cast<int16_t>(s.currentNote - 1));
  modeRow(s, s.currentNote) = modeRow(s, static_cast<int16_t>(s.currentNote - 1));
}

// A copy of the current note before it, the notes from it on one place
// further; none when the last slot holds a note that counts, which would be
// lost.
void insertNote(EditorState& s) {
  melody::NoteRecord* notes = s.melody.notes;
  if (melody::counts(notes[melody::kNoteSlots])) {
    s.statusMessage = "Ya hay 600 notas";
    return beep();
  }
  std::copy_backward(&notes[s.currentNote], &notes[melody::kNoteSlots], &notes[melody::kNoteSlots] + 1);
  s.statusMessage = "Insertar nota";
  redrawNoteColumns(s, s.currentNote, melody::kNoteSlots);
}

// The current note gone, the notes after it one place nearer; the default
// note in the last slot.
void deleteNote(EditorState& s) {
  melody::NoteRecord* notes = s.melody.notes;
  std::copy(&notes[s.currentNote + 1], &notes[melody::kNoteSlots] + 1, &notes[s.currentNote]);
  notes[melody::kNoteSlots] = melody::kDefaultNote;
  s.statusMessage = "Borrar nota";
  redrawNoteColumns(s, s.currentNote, melody::kNoteSlots);
}

void playCurrentNote(EditorState& s) {
  s.statusMessage = "\x0e";
  showNoteFields(s, s.currentNote);
  playNote(s, s.currentNote);
}

// A failed save keeps the editor and the melody in memory; the earlier file
// stays whole, since the file is replaced only when complete.
void save(EditorState& s) {
  s.statusMessage = cutText("\x08 \x1b " + s.melody.fileName);
  if (kt::IoError e = melody::saveMelody(s.melody)) {
    kt::errorLine(e.text);
    s.statusMessage = cutText("No se pudo grabar " + s.melody.fileName);
    beep();
    return;
  }
  markSaved(s);
}

// Each listing is one print job, ended here: a spooler sends it at once, and
// a printer command that fails shows at the listing it failed.
void print(EditorState& s) {
  s.statusMessage = "Imprimir datos";
  kt::IoError e = printListing(s);
  if (kt::IoError end = kt::printerEndJob(); !e) e = end;
  if (e) {
    kt::errorLine(e.text);
    s.statusMessage = "No se pudo imprimir";
    beep();
  }
}

}  // namespace

void setMode(EditorState& s, uint8_t mode) {
  s.statusMessage = mode == kDurationMode ? "Modo duraci\xa2n" : "Modo frecuencia";
  s.editMode = mode;
  drawModeLabels(s);
}

void goToNote(EditorState& s, int16_t n) {
  while (s.currentNote != n) {
    if (s.currentNote < n) nextNote(s);
    else previousNote(s);
    plotNote(s, s.currentNote);  // as each key's own turn plots it
  }
}

void playNote(const EditorState& s, int16_t n) {
  const melody::NoteRecord& note = s.melody.notes[n];
  kt::sound(static_cast<uint16_t>(note.frequency));
  kt::delay(static_cast<uint16_t>(note.duration));
  kt::noSound();
}

void playMelody(EditorState& s) {
  s.statusMessage = "\x0e \x0e \x0e";
  int n = 1;
  for (;;) {
    if (melody::counts(s.melody.notes[n])) {
      const int16_t note = static_cast<int16_t>(n);
      showNoteFields(s, note);
      // The marker takes the colour that showNoteFields leaves: white.
      bgi::Line(n + kColumnOffset, 461, n + kColumnOffset, 478);
      playNote(s, note);
      bgi::SetFillStyle(bgi::InterleaveFill, bgi::Blue);  // the message line blanked again
      bgi::Bar(39, 461, 638, 478);
    }
    ++n;
    // The waiting key stays in the buffer and becomes the next command.
    if (kt::keyPressed() || n > melody::kNoteSlots) break;
  }
}

// The melody dropped here goes to a recovery file when it has unsaved edits,
// as it would at the end of the program.
void changeFile(EditorState& s) {
  recoverUnsavedEdits(s);
  bgi::ClearViewPort();
  newFileName(s.melody);
  melody::resetTable(s.melody);
  markSaved(s);
  forgetChanges(s);
  drawEditorScreen(s);
  s.currentNote = 1;
  s.editMode = kFrequencyMode;
  drawModeLabels(s);
}

void startUp(EditorState& s) {
  startGraphics();
  bgi::ClearViewPort();
  if (kt::paramCount() >= 1) {
    melody::loadMelody(s.melody, kt::paramStr(1));
    for (int n = 1; n <= melody::kNoteSlots; ++n) plotNote(s, static_cast<int16_t>(n));
  } else {
    newFileName(s.melody);
    melody::resetTable(s.melody);
  }
  markSaved(s);
  drawEditorScreen(s);
  s.lastKey = 0;
  s.currentNote = 1;
  s.editMode = kFrequencyMode;
  s.statusMessage = "Inicio de programa";
  s.shownMessage = " ";
  eraseBarMarker(s);
  drawPositionBar(s);
  drawModeLabels(s);
}

void carryOutCommand(EditorState& s) {
  // clang-format off
  switch (s.lastKey) {
    case kt::key::kRight: nextNote(s); break;     // "M"
    case kt::key::kLeft: previousNote(s); break;  // "K"
    case kt::key::kEnd: lastNote(s); break;       // "O"
    case kt::key::kHome: firstNote(s); break;     // "G"
    case kt::key::kUp: stepBy20(s, true); break;  // "H"
    case kt::key::kDown: stepBy20(s, false); break;  // "P"
    case kt::key::kF1: stepBy1(s, true); break;   // ";"
    case kt::key::kF2: stepBy1(s, false); break;  // "<"
    case 'A': case 'a': copyPrevious(s); break;   // F7, Ctrl+F4
    case 'Q': case 'q': save(s); break;           // PgDn, Alt+F10
    case 'F': case 'f': setMode(s, kFrequencyMode); break;  // Ctrl+F9
    case 'D': case 'd': setMode(s, kDurationMode); break;   // F10, Ctrl+F7
    case 'C': case 'c': playMelody(s); break;     // F9, Ctrl+F6
    case 'S': case 's': playCurrentNote(s); break;  // Del, Ctrl+Left
    case 'o':                                     // Alt+F8
      s.statusMessage = kChangeFileMessage;
      changeFile(s);
      break;
    case 'I': case 'i': print(s); break;          // PgUp, Alt+F2
    case 'R': case 'r': insertNote(s); break;     // Ins
    case kt::key::kBackspace: deleteNote(s); break;  // Ctrl+H
    case kt::key::kCtrlZ: takeBack(s); break;     // Alt+[
    case kt::key::kCtrlY: bringBack(s); break;    // Alt+P
    default: break;
  }
  // clang-format on
}

void commandTurn(EditorState& s) {
  // A key ends a drag: the pointer's next moves, up to its release, do nothing.
  if (!s.pointerTurn) s.press.down = false;
  const bool historyKey = !s.pointerTurn && (s.lastKey == kt::key::kCtrlZ || s.lastKey == kt::key::kCtrlY);
  if (!historyKey) openChange(s);
  if (s.pointerTurn) carryOutPointer(s, s.pointerEvent);
  else carryOutCommand(s);
  // A press of the pointer is one change, up to its release.
  if (!s.press.down) closeChange(s);
  plotNote(s, s.currentNote);
  drawPositionBar(s);
  showNoteFields(s, s.currentNote);
  // The window's title marks unsaved edits, and the page asks before it is left while there are any.
  kt::setDocumentState(s.melody.fileName, hasUnsavedEdits(s));
}

void readCommand(EditorState& s) {
  const kt::Input in = kt::readInput();
  s.pointerTurn = in.isPointer;
  s.pointerEvent = in.pointer;
  s.lastKey = in.isPointer ? 0 : in.key;
}

void commandLoop(EditorState& s) {
  while (s.lastKey != kt::key::kEscape) {
    commandTurn(s);
    readCommand(s);
  }
}

int exitEditor() {
  bgi::ClearViewPort();
  bgi::RestoreCrtMode();
  return 0;
}

int runEditor(EditorState& s) {
  startUp(s);
  commandLoop(s);
  return exitEditor();
}

}  // namespace tunedit
