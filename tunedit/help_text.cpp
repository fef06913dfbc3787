/*
 * Holds the editor's usage text as one constant, read through the header's extern declaration.
 */
#include "tunedit/help_text.h"

namespace tunedit {

// Without that extern declaration this const would have internal linkage and users of the header
// would fail to link. Adjacent literals join into one string, so each line needs its own newline.
// The key list is kept by hand: a key changed in carryOutCommand must be changed here too.
const std::string_view kHelpText =
    "Usage: tunedit [NAME]\n"
    "       tunedit --help | --version\n"
    "\n"
    "A keyboard-driven editor of 600-note melodies. It opens the melody file KTNAME.SND\n"
    "in the current directory, or starts a new one under a random name like KT8217.SND.\n"
    "\n"
    "Keys:\n"
    "  Right Left (M K)      next, previous note\n"
    "  End Home (O G)        last, first note\n"
    "  Up Down (H P)         value + 20, - 20\n"
    "  F1 F2 (; <)           value + 1, - 1\n"
    "  F / D F10             frequency mode / duration mode\n"
    "  A F7                  copy the previous note's value\n"
    "  S Del                 play the current note\n"
    "  C F9                  play the melody (any key stops it)\n"
    "  Q PgDn                save the melody\n"
    "  I PgUp                print its listing\n"
    "  o                     start a new melody (unsaved edits go to a recovery file)\n"
    "  Esc                   leave without saving (unsaved edits go to a recovery file)\n"
    "In the window:\n"
    "  F11 Alt+Enter         full screen\n"
    "  Print Screen F12      a picture of the screen\n"
    "\n"
    "Manual: man tunedit\n";

}  // namespace tunedit
