// Where the editor's buttons and frames are, as the tests expect them.
#pragma once
#include <string>

#include "support/png_reader.h"

namespace painttest {

struct Rect {
  int left, top, right, bottom;
};

// Colour buttons 1..16 and pattern buttons 1..10: two columns of 20x20 faces.
inline Rect colorButton(int n) {
  const int left = n % 2 ? 5 : 35, top = 5 + 30 * ((n - 1) / 2);
  return {left, top, left + 20, top + 20};
}
inline Rect patternButton(int n) {
  const int left = n % 2 ? 5 : 35, top = 250 + 30 * ((n - 1) / 2);
  return {left, top, left + 20, top + 20};
}
inline Rect thicknessButton(int n) { return {70, 400 + 30 * (n - 1), 120, 425 + 30 * (n - 1)}; }
inline Rect toolButton(int n) {
  const int left = 155 + 60 * (n - 1);
  return {left, 410, n == 8 ? 620 : left + 40, 450};
}

constexpr Rect kColorFrame{0, 0, 63, 243};
constexpr Rect kPatternFrame{0, 245, 63, 395};
constexpr Rect kCoordinateFrame{0, 397, 63, 459};
constexpr Rect kThicknessFrame{65, 397, 124, 459};
constexpr Rect kToolFrame{126, 397, 639, 459};
constexpr Rect kDrawingFrame{65, 0, 639, 395};

inline const std::string kMenuLine =
    "   F1 Color       F2 Trama        F3 Grosor       F4 Objeto       F5 Dibujar";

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
