#include "paint/pointer.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "paint/cursor.h"
#include "paint/panels.h"
#include "paint/program.h"

namespace paint {

namespace {

using Kind = Command::Kind;
using kt::PointerAction;
using kt::PointerButton;

constexpr int kGlyph = 8;        // the status line's characters are 8 pixels wide
constexpr int kStatusTextX = 5;  // where showStatus writes

bool inside(const FrameRect& r, int x, int y) { return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom; }

void queue(PointerWork& w, Command c) {
  if (w.count == PointerWork::kQueueSize) return;
  w.queue[(w.head + w.count) % PointerWork::kQueueSize] = c;
  ++w.count;
}
void queueKey(PointerWork& w, kt::KeyCode k) { queue(w, {Kind::kKey, k, 0, 0}); }
// The cursor's move there, when it is not there already.
void queueCursorTo(const PaintState& s, PointerWork& w, AreaPoint p) {
  if (p.x != s.cursorX || p.y != s.cursorY) queue(w, {Kind::kCursorTo, 0, p.x, p.y});
}
// Esc, and the press goes on to the loop that reads next.
void leaveWith(PointerWork& w, const kt::PointerEvent& e) {
  queueKey(w, kt::key::kEscape);
  w.pending = true;
  w.event = e;
}

// The panel under a screen point (1..4, as F1..F4 open them; 0 for none) and
// its button there (0 for none).
struct PanelHit {
  int panel = 0, button = 0;
};
PanelHit panelAt(const PaintState& s, int x, int y) {
  const struct {
    FrameRect frame;
    const PanelButton* buttons;
    int count;
  } panels[] = {{kColorPanelFrame, s.colorButtons, kColorCount},
                {kPatternPanelFrame, s.patternButtons, kPatternCount},
                {kThicknessPanelFrame, s.thicknessButtons, kThicknessCount},
                {kToolPanelFrame, s.toolButtons, kToolCount}};
  for (int p = 0; p < 4; ++p) {
    if (!inside(panels[p].frame, x, y)) continue;
    for (int n = 1; n <= panels[p].count; ++n) {
      const PanelButton& b = panels[p].buttons[n];
      if (inside({b.left, b.top, b.right, b.bottom}, x, y)) return {p + 1, n};
    }
    return {p + 1, 0};
  }
  return {};
}

int shownButton(const PaintState& s, int panel) {
  const int8_t shown[] = {0, s.previousColor, s.previousPattern, s.previousThickness, s.previousTool};
  return panel >= 1 && panel <= 4 ? shown[panel] : 0;
}

void inMenu(PaintState& s, const kt::PointerEvent& e) {
  PointerWork& w = s.pointer;
  if (e.action != PointerAction::kDown) return;
  if (e.button == PointerButton::kSecondary) return queueKey(w, kt::key::kEscape);
  const PanelHit hit = panelAt(s, e.x, e.y);
  int item = 0;
  if (!s.statusHeld && inside(kStatusBand, e.x, e.y)) item = menuItemAt(e.x);
  else if (hit.button != 0) item = hit.panel;
  else if (inside(kDrawingAreaFrame, e.x, e.y)) item = 5;
  if (item == 0) return queueKey(w, 0);  // a key with no command
  queueKey(w, static_cast<kt::KeyCode>(kt::key::kF1 + item - 1));
  // A press on a button or the picture is then the panel's, or the tool's.
  if (!inside(kStatusBand, e.x, e.y)) {
    w.pending = true;
    w.event = e;
    w.opening = item != 5;
  }
}

void inPanel(PaintState& s, int panel, const kt::PointerEvent& e) {
  PointerWork& w = s.pointer;
  if (e.action != PointerAction::kDown) return;
  if (e.button == PointerButton::kSecondary) return queueKey(w, kt::key::kEscape);
  const PanelHit hit = panelAt(s, e.x, e.y);
  if (hit.panel != panel) return leaveWith(w, e);
  // The press that opened the panel from the menu chooses its button, even the one chosen already.
  const bool opening = w.opening;
  w.opening = false;
  if (hit.button == 0) return;
  if (hit.button != shownButton(s, panel)) return queue(w, {Kind::kChoose, 0, static_cast<int16_t>(hit.button), 0});
  if (!opening) queueKey(w, kt::key::kEscape);
}

// A press that begins in the drawing area; false (and Esc queued) for the
// secondary button or a press beside the area.
bool pressInArea(PaintState& s, const kt::PointerEvent& e) {
  PointerWork& w = s.pointer;
  w.dragging = false;
  if (e.button == PointerButton::kSecondary) {
    queueKey(w, kt::key::kEscape);
    return false;
  }
  if (!inside(kDrawingAreaFrame, e.x, e.y)) {
    leaveWith(w, e);
    return false;
  }
  const AreaPoint p = areaPointAt(e.x, e.y);
  w.dragging = true;
  w.pressX = p.x;
  w.pressY = p.y;
  return true;
}

void inPick(PaintState& s, Reader reader, const kt::PointerEvent& e) {
  PointerWork& w = s.pointer;
  const AreaPoint p = areaPointAt(e.x, e.y);
  if (e.action == PointerAction::kDown) {
    if (!pressInArea(s, e)) return;
    w.releaseTakesPoint = reader != Reader::kLastPick;
    queueCursorTo(s, w, p);
    return queueKey(w, kt::key::kEnter);
  }
  if (!w.dragging || e.button != PointerButton::kPrimary) return;
  queueCursorTo(s, w, p);
  if (e.action != PointerAction::kUp) return;
  w.dragging = false;
  if (w.releaseTakesPoint && (p.x != w.pressX || p.y != w.pressY)) queueKey(w, kt::key::kEnter);
  w.releaseTakesPoint = false;
}

// The pen: raised to go to the press's point, lowered there; walked along
// the drag; raised at the release.
void inPen(PaintState& s, const kt::PointerEvent& e) {
  PointerWork& w = s.pointer;
  const AreaPoint p = areaPointAt(e.x, e.y);
  if (e.action == PointerAction::kDown) {
    if (!pressInArea(s, e)) return;
    if (s.penDown) queueKey(w, kt::key::kDelete);
    queueCursorTo(s, w, p);
    return queueKey(w, kt::key::kInsert);
  }
  if (!w.dragging || e.button != PointerButton::kPrimary) return;
  queue(w, {Kind::kWalkTo, 0, p.x, p.y});
  if (e.action != PointerAction::kUp) return;
  w.dragging = false;
  queueKey(w, kt::key::kDelete);
}

void translate(PaintState& s, Reader reader, int panel, const kt::PointerEvent& e) {
  switch (reader) {
    case Reader::kMenu: return inMenu(s, e);
    case Reader::kPanel: return inPanel(s, panel, e);
    case Reader::kPen: return inPen(s, e);
    default: return inPick(s, reader, e);
  }
}

// One coordinate of the k-th pixel of n steps along d, rounded.
int along(int k, int d, int n) {
  const int twice = 2 * k * d + n;
  const int den = 2 * n;
  return twice >= 0 ? twice / den : -((-twice + den - 1) / den);
}

// The key of the next one-pixel step of the walk at the head of the queue;
// false when the walk is done.
bool walkStep(PaintState& s, kt::KeyCode& key) {
  PointerWork& w = s.pointer;
  const Command& to = w.queue[w.head];
  if (!w.walking) {
    w.walking = true;
    w.walkX = s.cursorX;
    w.walkY = s.cursorY;
    w.walkStep = 0;
  }
  const int dx = to.x - w.walkX, dy = to.y - w.walkY;
  const int n = std::max(std::abs(dx), std::abs(dy));
  if (w.walkStep >= n) return false;
  ++w.walkStep;
  const int sx = w.walkX + along(w.walkStep, dx, n) - s.cursorX;
  const int sy = w.walkY + along(w.walkStep, dy, n) - s.cursorY;
  // clang-format off
  static constexpr kt::KeyCode kSteps[3][3] = {
      {kt::key::kHome, kt::key::kUp, kt::key::kPageUp},
      {kt::key::kLeft, 0, kt::key::kRight},
      {kt::key::kEnd, kt::key::kDown, kt::key::kPageDown}};
  // clang-format on
  key = kSteps[std::clamp(sy, -1, 1) + 1][std::clamp(sx, -1, 1) + 1];
  return true;
}

}  // namespace

int menuItemAt(int x) {
  const std::string_view line = kMenuLine;
  int item = 0;
  for (int k = 1; k <= 5; ++k) {
    const char name[] = {'F', static_cast<char>('0' + k), '\0'};
    const size_t start = line.find(name);
    if (start == std::string_view::npos) break;
    // Item k begins at the middle of the gap between item k - 1 and its name.
    int from = 0;
    if (k > 1) {
      const size_t endOfBefore = line.find_last_not_of(' ', start - 1) + 1;
      from = kStatusTextX + kGlyph * static_cast<int>(endOfBefore + start) / 2;
    }
    if (x >= from) item = k;
  }
  return item;
}

AreaPoint areaPointAt(int x, int y) {
  const int ax = std::clamp(x - kDrawingAreaView.left, kCursorMinX, kCursorMaxX);
  const int ay = std::clamp(y - kDrawingAreaView.top, kCursorMinY, kCursorMaxY);
  return {static_cast<int16_t>(ax), static_cast<int16_t>(ay)};
}

Command nextCommand(PaintState& s, Reader reader, int panel) {
  PointerWork& w = s.pointer;
  for (;;) {
    if (w.count > 0) {
      const Command head = w.queue[w.head];
      kt::KeyCode step = 0;
      if (head.kind == Kind::kWalkTo && reader == Reader::kPen && walkStep(s, step)) return {Kind::kKey, step, 0, 0};
      w.head = (w.head + 1) % PointerWork::kQueueSize;
      --w.count;
      w.walking = false;
      if (head.kind != Kind::kWalkTo) return head;
      continue;
    }
    kt::Input in;
    if (w.pending) {
      w.pending = false;
      in.isPointer = true;
      in.pointer = w.event;
    } else {
      in = kt::readInput();
    }
    if (!in.isPointer) return {Kind::kKey, in.key, 0, 0};
    translate(s, reader, panel, in.pointer);
  }
}

void takeWhatEndedTheDemonstration(PaintState& s) {
  const kt::Input in = kt::readInput();
  if (!in.isPointer) queueKey(s.pointer, in.key);
}

}  // namespace paint
