#include "paint/help_text.h"

namespace paint {

const std::string_view kHelpText =
    "Usage: paint\n"
    "       paint --help | --version\n"
    "\n"
    "A keyboard-driven drawing editor on a 640x480 16-colour screen. It starts with a\n"
    "demonstration of random shapes; any key ends it. Nothing is saved: Print Screen\n"
    "or F12 keeps the screen as a PNG picture in the current directory.\n"
    "\n"
    "Keys:\n"
    "  F1 F2 F3 F4      colour (Color), pattern (Trama), thickness (Grosor), tool (Objeto) panel\n"
    "  arrows           previous / next button in a panel; Esc closes it\n"
    "  F5               draw with the chosen tool (Dibujar) until Esc\n"
    "  arrows, Home, PgUp, End, PgDn   move the cursor; Enter confirms a point\n"
    "  Ins / Del        lower / raise the freehand pen\n"
    "  F4, Left, Esc    leave (the tool panel closed on \"Salir al SO\")\n"
    "  F11, Alt+Enter   full screen; Print Screen, F12: a picture of the screen\n"
    "\n"
    "Manual: man paint\n";

}  // namespace paint
