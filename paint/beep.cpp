#include "paint/beep.h"

#include "platform/platform.h"

namespace paint {

// The melody editor's beep.
void beep() {
  kt::sound(500);
  kt::delay(80);
  kt::noSound();
}

}  // namespace paint
