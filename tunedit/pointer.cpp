#include "tunedit/pointer.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "tunedit/commands.h"
#include "tunedit/editor_screen.h"
#include "tunedit/modes.h"

namespace tunedit {

namespace {

using kt::PointerAction;

constexpr int kFirstColumn = 1 + kColumnOffset, kLastColumn = melody::kNoteSlots + kColumnOffset;
constexpr int kPlotTop = kTopRow + 1, kBarBottom = 458;
constexpr int kHeaderBottom = 10;
// The captions and values of the two modes in the header.
constexpr int kFrequencyLeft = 150, kDurationLeft = 300, kDurationRight = 469;
constexpr char kUpDownArrow = 18;

int16_t noteAt(int x) { return static_cast<int16_t>(std::clamp(x, kFirstColumn, kLastColumn) - kColumnOffset); }

// The current note's value set to the one at row y. Past a limit the value
// stops there, with the limit's message; the beep comes as the drag passes it.
void setValueAt(EditorState& s, int y) {
  const ModeRule& r = rule(s);
  const int wanted = (kZeroRow - y) * 20;
  const int value = valueAtRow(s, y);
  eraseNoteColumn(s);
  modeValue(s, s.currentNote) = static_cast<int16_t>(value);
  modeRow(s, s.currentNote) = static_cast<int16_t>(kZeroRow - value / 20);
  const bool past = wanted > r.maximum || y > kZeroRow;
  if (!past) {
    s.statusMessage = std::string(1, kUpDownArrow) + " " + std::to_string(value) + r.unit;
  } else {
    s.statusMessage = wanted > r.maximum ? r.maximumMessage : r.minimumMessage;
    if (!s.press.pastLimit) beep();
  }
  s.press.pastLimit = past;
}

// From the drag's last point to (x, y): every column passed made current in
// turn and, from the plot, given the value at the height the line from the
// one point to the other passes it. The press's own column counts when the
// drag begins.
void dragTo(EditorState& s, int x, int y, bool fromPress) {
  PointerPress& p = s.press;
  const int c0 = noteAt(p.x), c1 = noteAt(x);
  const int step = c1 >= c0 ? 1 : -1;
  for (int c = fromPress || c0 == c1 ? c0 : c0 + step;; c += step) {
    goToNote(s, static_cast<int16_t>(c));
    const int rowThere = c1 == c0 ? y : p.y + (y - p.y) * (c - c0) / (c1 - c0);
    if (p.setsValues) {
      setValueAt(s, rowThere);
      plotNote(s, s.currentNote);  // as the turn of its own key would plot it
    }
    if (c == c1) break;
  }
  p.x = static_cast<int16_t>(x);
  p.y = static_cast<int16_t>(y);
}

void press(EditorState& s, const kt::PointerEvent& e) {
  if (e.y <= kHeaderBottom && e.x >= kFrequencyLeft && e.x <= kDurationRight) {
    setMode(s, e.x < kDurationLeft ? kFrequencyMode : kDurationMode);
    return;
  }
  if (e.x < kFirstColumn || e.x > kLastColumn || e.y < kPlotTop || e.y > kBarBottom) return;
  PointerPress& p = s.press;
  p = {};
  p.down = true;
  p.setsValues = e.y <= kZeroRow;
  p.x = p.pressX = e.x;
  p.y = p.pressY = e.y;
  goToNote(s, noteAt(e.x));
}

}  // namespace

int valueAtRow(const EditorState& s, int y) {
  const ModeRule& r = rule(s);
  return std::clamp((kZeroRow - y) * 20, r.minimum, r.maximum);
}

void carryOutPointer(EditorState& s, const kt::PointerEvent& e) {
  if (e.button != kt::PointerButton::kPrimary) return;
  if (e.action == PointerAction::kDown) return press(s, e);
  PointerPress& p = s.press;
  if (!p.down) return;
  if (e.action == PointerAction::kUp) p.down = false;
  const bool begins = !p.dragging;
  if (begins && std::max(std::abs(e.x - p.pressX), std::abs(e.y - p.pressY)) < kDragSlop) return;
  p.dragging = true;
  dragTo(s, e.x, e.y, begins);
}

}  // namespace tunedit
