/*
 * Gives main the text it hands to kt::answerStandardOptions before the platform starts, so asking
 * for help needs no screen set up first.
 */
#include "paint/help_text.h"

namespace paint {

// The adjacent literals join into one string, so a line of the output ends only where its literal
// has \n. The header must stay included above: its extern declaration lets other files link to
// this constant, which would otherwise be local here. Facts kept elsewhere are repeated by hand
// and have to be changed together: 573x393 is kAreaWidth by kAreaHeight, and "Salir al SO" is what
// drawIcon writes on the last tool button.
const std::string_view kHelpText =
    "Usage: paint [FILE.png | FOLDER/]\n"
    "       paint --help | --version\n"
    "\n"
    "A keyboard-driven drawing editor on a 640x480 16-colour screen. It starts with a\n"
    "demonstration of random shapes; any key ends it. FILE.png opens that picture\n"
    "instead, or names a new one; without a name the first save makes DIBUJO01.PNG,\n"
    "DIBUJO02.PNG, ... (in FOLDER/ when given). A picture paint can't keep as it is\n"
    "(another size than 573x393, other colours than the 16, transparency, 16-bit\n"
    "samples) is imported: F6 saves it to the next free DIBUJOnn.PNG beside it.\n"
    "Unsaved changes go to ~/.local/state/ktsuite/recovered/ when paint ends.\n"
    "\n"
    "Keys:\n"
    "  F1 F2 F3 F4      colour (Color), pattern (Trama), thickness (Grosor), tool (Objeto) panel\n"
    "  arrows           previous / next button in a panel; Esc closes it\n"
    "  F5               draw with the chosen tool (Dibujar) until Esc\n"
    "  F6 (or @)        save the picture as a PNG of the drawing area\n"
    "  F7 (or A)        open another picture, by a name typed on the status line\n"
    "  F8 (or B)        save the picture under another name, typed there\n"
    "  Ctrl+Z, Ctrl+Y   take back, bring back a drawing action (in the menu, and\n"
    "                   between shapes: before a first point, with the pen up)\n"
    "  arrows, Home, PgUp, End, PgDn   move the cursor; Enter confirms a point\n"
    "  Ins / Del        lower / raise the freehand pen\n"
    "  F4, Left, Esc    leave (the tool panel closed on \"Salir al SO\")\n"
    "  F11, Alt+Enter   full screen; Print Screen, F12: a picture of the screen\n"
    "\n"
    "Manual: man paint\n";

}  // namespace paint
