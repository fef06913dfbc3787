// paint: the drawing editor.
#include "paint/help_text.h"
#include "paint/picture.h"
#include "paint/program.h"
#include "platform/platform.h"

namespace {
paint::PaintState state;  // the program's global data, alive for the whole run
}

int main(int argc, char** argv) {
  kt::answerStandardOptions(argc, argv, "paint", paint::kHelpText);
  kt::startPlatform(argc, argv, "paint");
  // However paint ends, unsaved changes go to a recovery file.
  kt::setEndAction([] { paint::keepUnsavedPicture(state); });
  // And where it can end without one, the machine can ask for the picture as it stands.
  kt::setKeepWorkAction([](const std::string& path) { return paint::keepPictureAt(state, path); });
  kt::terminate(paint::runPaint(state));
}
