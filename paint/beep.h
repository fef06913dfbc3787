// One short beep: nothing to take back, a save that failed.
#pragma once

namespace paint {
void beep();
}
