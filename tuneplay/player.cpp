/*
 * Plays each argument's melody while reading it, one record at a time through the single Player,
 * so no melody is held whole.
 */
#include "tuneplay/player.h"

#include <cstdint>

namespace tuneplay {

int runPlayer(Player& p) {
  p.argumentCount = kt::paramCount();
  for (p.argument = 1; p.argument <= p.argumentCount; ++p.argument) {
    playArgument(p, kt::paramStr(p.argument));
  }
  return 0;
}

void playArgument(Player& p, const std::string& namePart) {
  p.builtName = melody::melodyFileName(namePart);
  if (!kt::openRecordFile(p.builtName, p.file)) {
    // The return leaves only this melody out: runPlayer goes on to the next argument.
    kt::consoleWrite("El fichero " + kt::shownText(p.builtName) + " no existe.");
    return;
  }
  playRecords(p);
  kt::closeRecordFile(p.file);
}

void playRecords(Player& p) {
  while (melody::readNote(p.file, p.note)) {
    // The speaker and the clock take the stored values as unsigned 16 bits.
    kt::sound(static_cast<uint16_t>(p.note.frequency));
    // The tone sounds through this wait, so the duration must come before noSound; a stored -1
    // waits as 65535.
    kt::delay(static_cast<uint16_t>(p.note.duration));
    kt::noSound();
  }
}

}  // namespace tuneplay
