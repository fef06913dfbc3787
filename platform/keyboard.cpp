// The keyboard: the byte reads of the key buffer and the key reader of the editors.
#include "platform/platform.h"
#include "platform/seam/backend.h"
#include "platform/sound/sound_log.h"

namespace kt {

uint8_t readKeyByte() {
  flushSoundLog();
  return backend().readByte();
}

bool keyPressed() { return backend().keyWaiting(); }

KeyCode readKey() {
  KeyCode k = readKeyByte();
  if (k == 0) k = readKeyByte();  // extended key: the scan code stands for it
  return k;
}

}  // namespace kt
