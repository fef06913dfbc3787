#include "paint/help_text.h"

namespace paint {

const std::string_view kHelpText =
    "Usage: paint [FILE.png]\n"
    "       paint --help | --version\n"
    "\n"
    "A keyboard-driven drawing editor on a 640x480 16-colour screen. It starts with a\n"
    "demonstration of random shapes; any key ends it. FILE.png opens that picture\n"
    "instead (a PNG from elsewhere maps to the 16 colours), or names a new one; without\n"
    "a name the first save makes DIBUJO01.PNG, DIBUJO02.PNG, ... Unsaved changes go to\n"
    "~/.local/state/ktsuite/recovered/ when paint ends.\n"
    "\n"
    "Keys:\n"
    "  F1 F2 F3 F4           the colour (Color), pattern (Trama), thickness (Grosor),\n"
    "                        tool (Objeto) panel\n"
    "  F5                    draw with the chosen tool (Dibujar) until Esc\n"
    "  F6 (@)                save the picture as a PNG of the drawing area\n"
    "  Ctrl+Z Ctrl+Y         take back, bring back a drawing action (in the menu, and\n"
    "                        between shapes: before a first point, with the pen up)\n"
    "In a panel:\n"
    "  Up Left / Down Right  previous / next button\n"
    "  Esc                   close it; closing the tool panel on \"Salir al SO\" ends paint\n"
    "Drawing:\n"
    "  arrows                move the cursor one pixel\n"
    "  Home PgUp End PgDn    move it diagonally\n"
    "  Enter                 confirm a point\n"
    "  Esc                   abandon the shape and leave the tool\n"
    "  Ins / Del             lower / raise the freehand pen\n"
    "In the window:\n"
    "  F11 Alt+Enter         full screen\n"
    "  Print Screen F12      a picture of the screen\n"
    "\n"
    "Manual: man paint\n";

}  // namespace paint
