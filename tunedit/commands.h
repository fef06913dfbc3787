// The melody editor's program: start-up, the command loop with its command
// table, the tones, and the exit.
#pragma once
#include <cstdint>

#include "platform/platform.h"
#include "tunedit/editor_state.h"

namespace tunedit {

using kt::beep;
void playNote(const EditorState& s, int16_t n);
void playMelody(EditorState& s);
void changeFile(EditorState& s);
// The commands that the pointer gives too: a mode chosen, as F and D do; the
// current note moved to n as Right and Left would, plotting each note passed.
void setMode(EditorState& s, uint8_t mode);
void goToNote(EditorState& s, int16_t n);

// Everything after the platform has started: graphics, the melody named by
// the first argument (or a new one), the screen and the editor state.
void startUp(EditorState& s);
// The command of lastKey; codes without a command do nothing.
void carryOutCommand(EditorState& s);
// One turn of the loop without its key read: the command of lastKey, then
// the current note plotted, the position bar and the header fields.
void commandTurn(EditorState& s);
// The next key into lastKey, or a pointer event for the next turn.
void readCommand(EditorState& s);
// Turns until lastKey is Escape, each followed by the next key.
void commandLoop(EditorState& s);
// Clears the screen and leaves graphics; returns the exit status, 0.
int exitEditor();
// The whole program on a fresh record, after kt::startPlatform: start-up,
// the command loop and the exit. Returns the exit status (a program whose
// graphics never started is ended by the graphics layer itself).
int runEditor(EditorState& s);

}  // namespace tunedit
