/*
 * Holds the usage text that main hands to kt::answerStandardOptions before any argument is taken.
 * The header's extern declaration has to be seen first: a namespace-level const is otherwise
 * private to its source, and main would not link.
 */
#include "convert/help_text.h"

namespace convert {

// The 600 here repeats melody::kNoteSlots by hand, so change both together.
const std::string_view kHelpText =
    "Usage: ktsuite-convert [--track N] IN OUT\n"
    "       ktsuite-convert --help | --version\n"
    "\n"
    "Converts melodies, the formats told by the names' endings:\n"
    "  KTNAME.SND -> NAME.wav   the speaker's sound, as tuneplay plays it (48000 Hz, 16-bit mono)\n"
    "  KTNAME.SND -> NAME.mid   a MIDI file: one track, a square lead, exact pitches, 1 ms a tick\n"
    "  NAME.mid   -> KTNAME.SND the highest note sounding at each time (--track N: only track N)\n"
    "  NAME.txt   -> KTNAME.SND ringtone text (.txt or .rtttl), as in tune:d=4,o=5,b=120:8c6,8p,4e6\n"
    "\n"
    "A melody made here looks in tunedit as if typed there; one of more than 600 notes\n"
    "keeps the first 600. The output replaces a file of that name only once complete.\n"
    "Exit status: 0 done, 1 the output could not be written, 2 bad input or usage.\n"
    "\n"
    "Manual: man ktsuite-convert\n";

}  // namespace convert
