// keyprobe: prints the decimal value of every key byte it reads, one a line,
// so that a test can read what the page made of its key events. Escape on
// its own ends it; the Escape of an extended key (0, 27 is Alt+Esc) does not.
#include <string>

#include "platform/platform.h"

int main(int argc, char** argv) {
  kt::startPlatform(argc, argv, "keyprobe");
  bool extended = false;
  for (;;) {
    const uint8_t b = kt::readKeyByte();
    kt::printerWrite(std::to_string(b) + "\n");
    if (b == 27 && !extended) kt::terminate(0);
    extended = !extended && b == 0;
  }
}
