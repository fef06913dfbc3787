#include "paint/help_text.h"

namespace paint {

const std::string_view kHelpText =
    "Usage: paint [FILE.png]\n"
    "       paint --recover | --recover=list\n"
    "       paint --help | --version\n"
    "\n"
    "A keyboard-driven drawing editor on a 640x480 16-colour screen. It starts with a\n"
    "demonstration of random shapes; any key ends it. FILE.png opens that picture\n"
    "instead (a PNG from elsewhere maps to the 16 colours), or names a new one; without\n"
    "a name the first save makes DIBUJO01.PNG, DIBUJO02.PNG, ... A save never replaces a\n"
    "file that another program has written since: it goes to the next free DIBUJOnn.PNG.\n"
    "\n"
    "Unsaved changes go to ~/.local/state/ktsuite/recovered/ (DIBUJO01-YYYYMMDD-HHMMSS.png)\n"
    "however paint ends: the exit tool, the close button, kill, logout or Ctrl+C.\n"
    "  --recover        open the newest of them; its first save (F6) goes to the picture's\n"
    "                   own name, or to the next free DIBUJOnn.PNG when that file has\n"
    "                   changed since, and then the recovery file goes\n"
    "  --recover=list   print them, newest first, one a line\n"
    "\n"
    "Keys:\n"
    "  F1 F2 F3 F4      colour (Color), pattern (Trama), thickness (Grosor), tool (Objeto) panel\n"
    "  arrows           previous / next button in a panel; Esc closes it\n"
    "  F5               draw with the chosen tool (Dibujar) until Esc\n"
    "  F6 (or @)        save the picture as a PNG of the drawing area\n"
    "  Ctrl+Z, Ctrl+Y   take back, bring back a drawing action (in the menu, and\n"
    "                   between shapes: before a first point, with the pen up)\n"
    "  arrows, Home, PgUp, End, PgDn   move the cursor; Enter confirms a point\n"
    "  Ins / Del        lower / raise the freehand pen\n"
    "  F4, Left, Esc    leave (the tool panel closed on \"Salir al SO\")\n"
    "  F11, Alt+Enter   full screen; Print Screen, F12: a picture of the screen\n"
    "\n"
    "Manual: man paint\n";

}  // namespace paint
