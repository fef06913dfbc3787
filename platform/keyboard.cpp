// The keyboard: the byte reads of the key buffer, the key reader of the
// editors, and the reader of keys and pointer events together.
#include "platform/platform.h"
#include "platform/seam/backend.h"
#include "platform/sound/sound_log.h"

namespace kt {

namespace {

InputItem nextItem() {
  flushSoundLog();
  return backend().readInput();
}

}  // namespace

// A program that reads keys alone gives the pointer no meaning.
uint8_t readKeyByte() {
  for (;;) {
    const InputItem item = nextItem();
    if (!item.isPointer) return item.byte;
  }
}

bool keyPressed() { return backend().keyWaiting(); }

KeyCode readKey() {
  KeyCode k = readKeyByte();
  if (k == 0) k = readKeyByte();  // extended key: the scan code stands for it
  return k;
}

Input readInput() {
  const InputItem item = nextItem();
  Input in;
  if (item.isPointer) {
    in.isPointer = true;
    in.pointer = item.pointer;
    return in;
  }
  in.key = item.byte == 0 ? readKeyByte() : item.byte;
  return in;
}

}  // namespace kt
