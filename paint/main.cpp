// paint: the drawing editor.
#include "paint/program.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  kt::startPlatform(argc, argv, "paint");
  // The program's global data, for its whole run.
  static paint::PaintState state;
  kt::terminate(paint::runPaint(state));
}
