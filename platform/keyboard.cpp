// The keyboard: the byte reads of the key buffer and the key reader of the editors.
#include "platform/platform.h"
#include "platform/process/end_signals.h"
#include "platform/seam/backend.h"
#include "platform/sound/sound_log.h"

namespace kt {

// A signal that came meanwhile ends the program here, between two commands.
uint8_t readKeyByte() {
  endIfSignalled();
  flushSoundLog();
  return backend().readByte();
}

bool keyPressed() {
  endIfSignalled();
  return backend().keyWaiting();
}

KeyCode readKey() {
  KeyCode k = readKeyByte();
  if (k == 0) k = readKeyByte();  // extended key: the scan code stands for it
  return k;
}

}  // namespace kt
