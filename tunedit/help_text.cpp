#include "tunedit/help_text.h"

namespace tunedit {

const std::string_view kHelpText =
    "Usage: tunedit [NAME]\n"
    "       tunedit --help | --version\n"
    "\n"
    "An editor of 600-note melodies, by keys or by pointer. It opens the melody file\n"
    "KTNAME.SND in the current directory, or starts a new one under a random name like\n"
    "KT8217.SND.\n"
    "\n"
    "Keys:\n"
    "  Right Left End Home   next, previous, last, first note\n"
    "  Up Down / F1 F2       value + 20, - 20 / + 1, - 1\n"
    "  F D                   frequency mode / duration mode\n"
    "  A                     copy the previous note's value\n"
    "  S / C                 play the note / the melody (any key stops it)\n"
    "  Q / I                 save the melody / print its listing\n"
    "  Ins (R, r) / Backspace  insert a copy of the note before it / delete the note\n"
    "  Ctrl+Z / Ctrl+Y       take back / bring back a change to the melody\n"
    "  o                     start a new melody (unsaved edits go to a recovery file)\n"
    "  Esc                   leave without saving (unsaved edits go to a recovery file)\n"
    "  F11, Alt+Enter        full screen; Print Screen, F12: a picture of the screen\n"
    "\n"
    "Pointer (mouse, finger):\n"
    "  a note's column       makes it the current note (in the plot or the bar below)\n"
    "  a drag from the plot  sets the value of each note it passes to the pointer's\n"
    "                        height on the scale; one drag is one change to take back\n"
    "  Frecuencia, Duracion  the header's captions: frequency / duration mode\n"
    "\n"
    "Manual: man tunedit\n";

}  // namespace tunedit
