// paint: the drawing editor.
#include "paint/help_text.h"
#include "paint/program.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  kt::answerStandardOptions(argc, argv, "paint", paint::kHelpText);
  kt::startPlatform(argc, argv, "paint");
  // The program's global data, for its whole run.
  static paint::PaintState state;
  kt::terminate(paint::runPaint(state));
}
