#include "tunedit/help_text.h"

namespace tunedit {

const std::string_view kHelpText =
    "Usage: tunedit [NAME]\n"
    "       tunedit --recover | --recover=list\n"
    "       tunedit --help | --version\n"
    "\n"
    "A keyboard-driven editor of 600-note melodies. It opens the melody file KTNAME.SND\n"
    "in the current directory, or starts a new one under a random name like KT8217.SND.\n"
    "A save never replaces a file that another program has written since: it goes to a\n"
    "new name, KTnnnn.SND. Notes past the 600th of a longer file are kept as they are.\n"
    "\n"
    "Unsaved edits go to ~/.local/state/ktsuite/recovered/ (KTNAME-YYYYMMDD-HHMMSS.SND)\n"
    "however tunedit ends: Esc, o, the close button, kill, logout or Ctrl+C.\n"
    "  --recover        open the newest of them under the melody's own name (a new one\n"
    "                   when that file has changed since); once saved, the recovery file goes\n"
    "  --recover=list   print them, newest first, one a line\n"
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
