// The pointer in paint: each event as the keys it stands for in the loop
// that reads it, so that what the pointer draws is what the keys could have
// drawn. In the menu a press on an item is its key (F1..F5), on a panel's
// button that panel's key and then the press again in the panel, on the
// drawing area F5 and then the press again in the tool. In a panel a press on
// another button chooses it as the arrows would, on the chosen one or beside
// the panel is Esc (beside it, the press then goes to the menu). In a pick a
// press moves the cursor there and takes the point (Enter); a drag moves the
// cursor, and its release elsewhere takes the next point of the shape. With
// the pen a press lowers it at the pointer, a drag draws along the path in
// steps of one pixel, the release raises it. A press beside the drawing area
// is Esc, and then the menu's. The secondary button is Esc everywhere.
#pragma once
#include "paint/paint_state.h"

namespace paint {

// The loop that reads: the menu, an open panel, the pick of a shape's first,
// middle or last point, the pen.
enum class Reader : uint8_t { kMenu, kPanel, kFirstPick, kMiddlePick, kLastPick, kPen };

// The next command for the loop: the key typed, or one by one the commands
// of pointer events. panel: the open panel's number, as F1..F4 open it.
Command nextCommand(PaintState& s, Reader reader, int panel = 0);

// After the demonstration: a pointer event that ended it only ends it; a key
// stays, the menu's first command.
void takeWhatEndedTheDemonstration(PaintState& s);

// The menu's items on the status line: the item under screen column x (1..5
// for F1..F5), 0 for none. Each takes the status line from the middle of
// the gap before it to the middle of the gap after it.
int menuItemAt(int x);

// The drawing-area point the cursor would take for screen point (x, y): in
// the area's viewport coordinates, within the cursor's limits.
struct AreaPoint {
  int16_t x, y;
};
AreaPoint areaPointAt(int x, int y);

}  // namespace paint
