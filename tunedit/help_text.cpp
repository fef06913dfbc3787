/*
 * Holds the editor's usage text as one constant, which main hands to the standard option handling
 * before the platform starts.
 */
#include "tunedit/help_text.h"

namespace tunedit {

// The header's extern declaration gives this const external linkage; without that include main
// could not link to it. Adjacent literals join into one, so each line needs its own newline.
const std::string_view kHelpText =
    "Usage: tunedit [NAME]\n"
    "       tunedit --help | --version\n"
    "\n"
    "A keyboard-driven editor of 600-note melodies. It opens the melody file KTNAME.SND\n"
    "in the current directory, or starts a new one under a random name like KT8217.SND.\n"
    "\n"
    "Keys:\n"
    "  Right Left End Home   next, previous, last, first note\n"
    "  Up Down / F1 F2       value + 20, - 20 / + 1, - 1\n"
    "  F D                   frequency mode / duration mode\n"
    "  A                     copy the previous note's value\n"
    "  S / C                 play the note / the melody (any key stops it)\n"
    "  Q / I                 save the melody / print its listing\n"
    "  o                     start a new melody (unsaved edits go to a recovery file)\n"
    "  Esc                   leave without saving (unsaved edits go to a recovery file)\n"
    "  F11, Alt+Enter        full screen; Print Screen, F12: a picture of the screen\n"
    "\n"
    "Manual: man tunedit\n";

}  // namespace tunedit
