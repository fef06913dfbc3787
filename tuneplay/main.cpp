#include "platform/platform.h"
#include "tuneplay/help_text.h"
#include "tuneplay/player.h"

namespace {
tuneplay::Player player;  // the program's global data
}

int main(int argc, char** argv) {
  kt::answerStandardOptions(argc, argv, "tuneplay", tuneplay::kHelpText);
  kt::startPlatform(argc, argv, "tuneplay");
  tuneplay::runPlayer(player);
  kt::terminate(0);
}
