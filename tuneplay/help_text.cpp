/*
 * Holds the player's usage text; the view stays valid because a string literal lives for the whole
 * run.
 */
#include "tuneplay/help_text.h"

namespace tuneplay {

const std::string_view kHelpText =
    "Usage: tuneplay NAME...\n"
    "       tuneplay --help | --version\n"
    "\n"
    "Plays the melody file KTNAME.SND of the current directory for each NAME in turn.\n"
    "It has no keys; the exit status is 0.\n"
    "\n"
    "Manual: man tuneplay\n";

}  // namespace tuneplay
