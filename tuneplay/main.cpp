// tuneplay: the melody player. Its arguments name the melodies to play.
#include "platform/platform.h"
#include "tuneplay/help_text.h"
#include "tuneplay/player.h"

namespace {
tuneplay::Player player;  // the program's global data, alive for the whole run
}

int main(int argc, char** argv) {
  kt::answerStandardOptions(argc, argv, "tuneplay", tuneplay::kHelpText);
  kt::startPlatform(argc, argv, "tuneplay");
  kt::terminate(tuneplay::runPlayer(player));
}
