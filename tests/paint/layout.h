// Where the editor's buttons and frames are, in the editor's own constants,
// and how a test reads a button's look.
#pragma once
#include <string>

#include "paint/panels.h"
#include "paint/program.h"
#include "support/png_reader.h"

namespace painttest {

using Rect = paint::FrameRect;

// Colour buttons 1..16, pattern buttons 1..10, thickness 1..2, tools 1..8.
inline Rect colorButton(int n) { return paint::colorButtonFace(n); }
inline Rect patternButton(int n) { return paint::patternButtonFace(n); }
inline Rect thicknessButton(int n) { return paint::thicknessButtonFace(n); }
inline Rect toolButton(int n) { return paint::toolButtonFace(n); }

constexpr Rect kColorFrame = paint::kColorPanelFrame;
constexpr Rect kPatternFrame = paint::kPatternPanelFrame;
constexpr Rect kCoordinateFrame = paint::kCoordinateBoxFrame;
constexpr Rect kThicknessFrame = paint::kThicknessPanelFrame;
constexpr Rect kToolFrame = paint::kToolPanelFrame;
constexpr Rect kDrawingFrame = paint::kDrawingAreaFrame;

inline const std::string kMenuLine = paint::kMenuLine;

// The middle pixel of each edge of a button: top, left, bottom, right.
struct Edges {
  int top, left, bottom, right;
};
inline Edges edges(const kttest::Screen& s, const Rect& r) {
  const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
  return {s.at(mx, r.top), s.at(r.left, my), s.at(mx, r.bottom), s.at(r.right, my)};
}
// Pressed: top and left black, bottom and right white. Plain: all cyan.
inline bool isPressed(const kttest::Screen& s, const Rect& r) {
  const Edges e = edges(s, r);
  return e.top == 0 && e.left == 0 && e.bottom == 15 && e.right == 15;
}
inline bool isPlain(const kttest::Screen& s, const Rect& r) {
  const Edges e = edges(s, r);
  return e.top == 3 && e.left == 3 && e.bottom == 3 && e.right == 3;
}

// Whether the face inside the thick border shows fill pattern p in colour c,
// anchored to the screen.
bool showsPattern(const kttest::Screen& s, const Rect& r, int pattern, int color);
// Whether exactly the rectangle r shows fill pattern p in colour c.
bool fillsWith(const kttest::Screen& s, const Rect& r, int pattern, int color);

// The colour of the frame of a region, at the middle of its top edge.
inline int frameColor(const kttest::Screen& s, const Rect& r) { return s.at((r.left + r.right) / 2, r.top); }

}  // namespace painttest
