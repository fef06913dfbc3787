/*
 * Holds the usage text as a single constant, which main passes to kt::answerStandardOptions before
 * the arguments are taken, so nothing in it can depend on the options given.
 */
#include "convert/help_text.h"

namespace convert {

// The adjacent literals join into one string, so each line needs its own \n or it runs into the
// next. The view points at static storage and stays valid for the whole run. The header's extern
// declaration must come first, since a const at namespace scope is otherwise local to its file.
// The facts are typed by hand and must change with the code: the endings with formatOfName and
// endingOf, the 600 notes with melody::kNoteSlots, the exit statuses with runConverter, where one
// failure among several inputs gives 2 even if it was a failed write.
const std::string_view kHelpText =
    "Usage: ktsuite-convert [OPTIONS] IN [OUT]\n"
    "       ktsuite-convert [OPTIONS] IN... -o DIR    (or IN... DIR)\n"
    "       ktsuite-convert --help | --version\n"
    "\n"
    "Converts melodies, the formats told by the names' endings (or by -t):\n"
    "  KTNAME.SND -> NAME.wav   the speaker's sound, as tuneplay plays it (48000 Hz, 16-bit mono)\n"
    "  KTNAME.SND -> NAME.mid   a MIDI file: one track, a square lead, exact pitches, 1 ms a tick\n"
    "  KTNAME.SND -> NAME.txt   ringtone text, each tone the nearest note\n"
    "  NAME.mid   -> KTNAME.SND the highest note sounding at each time, as a synthesizer plays it\n"
    "  NAME.txt   -> KTNAME.SND ringtone text (.txt or .rtttl), as in tune:d=4,o=5,b=120:8c6,8p,4e6\n"
    "  NAME.mid or NAME.txt -> .wav, .mid or .txt through the melody it makes\n"
    "Without OUT the output is named after IN in the current folder (song.mid -> KTSONG.SND);\n"
    "a melody then needs -t. - is standard input as IN, standard output as OUT.\n"
    "\n"
    "Options:\n"
    "  -t wav|mid|txt|snd  the output's format, whatever its name\n"
    "  -o DIR              the folder for the outputs of one or more inputs\n"
    "  --track N           a MIDI file's track N only (from 1; a format 2 file's pattern N)\n"
    "  --channel N         a MIDI file's channel N only (1..16; 10 is the percussion, else left out)\n"
    "  --index N           ringtone N of a text holding several, one a line (from 1)\n"
    "  --start TIME        the melody begins there in the file (seconds, or m:ss)\n"
    "  --trim              no rest before the first note\n"
    "  --transpose N       N semitones up (down when negative)\n"
    "  --tempo F           F times as fast (1.5, 0.8)\n"
    "\n"
    "A melody made here looks in tunedit as if typed there; one of more than 600 notes\n"
    "keeps the first 600. The output replaces a file of that name only once complete.\n"
    "Exit status: 0 done, 1 the output could not be written, 2 bad input or usage\n"
    "(of several inputs, 2 if any failed; the others are still done).\n"
    "\n"
    "Manual: man ktsuite-convert\n";

}  // namespace convert
