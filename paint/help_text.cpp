#include "paint/help_text.h"

namespace paint {

const std::string_view kHelpText =
    "Usage: paint [FILE.png]\n"
    "       paint --help | --version\n"
    "\n"
    "A drawing editor on a 640x480 16-colour screen, by keys or by pointer. It starts\n"
    "with a demonstration of random shapes; any key ends it. FILE.png opens that picture\n"
    "instead (a PNG from elsewhere maps to the 16 colours), or names a new one; without\n"
    "a name the first save makes DIBUJO01.PNG, DIBUJO02.PNG, ... Unsaved changes go to\n"
    "~/.local/state/ktsuite/recovered/ when paint ends.\n"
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
    "  Ctrl+Z in a shape or a stroke   gives it up, as Esc; the next takes it back\n"
    "  F4, Left, Esc    leave (the tool panel closed on \"Salir al SO\")\n"
    "  F11, Alt+Enter   full screen; Print Screen, F12: a picture of the screen\n"
    "\n"
    "Pointer (mouse, finger), as the keys would:\n"
    "  Color ... Dibujar  the menu line's words: F1 ... F5\n"
    "  a panel's button   chooses it (from the menu, opening its panel); the chosen\n"
    "                     button, or beside the panel, closes it\n"
    "  the picture        draws: a press moves the cursor there and takes the point,\n"
    "                     a drag's release takes the next; the pen draws along the drag\n"
    "  right button       Esc (in the page: a second finger)\n"
    "\n"
    "Manual: man paint\n";

}  // namespace paint
