// The user's picture: the drawing-area viewport, 573 x 393 pixels, kept as
// its own bitmap (platform/bitmap.h) beside the screen. On the screen the
// cursor stands on it, and the area's frame lies over its top row and its
// outer column on each side; neither is the picture's. Its pixels change
// only through the tools' shapes, and the picture is what a save, undo and
// a recovery file keep.
#pragma once
#include <cstdint>
#include <vector>

#include "paint/paint_state.h"

namespace paint {

constexpr int kAreaWidth = 573;
constexpr int kAreaHeight = 393;

AreaBand joined(const AreaBand& a, const AreaBand& b);

// A shape as a tool draws it, with the graphics state in force.
struct Shape {
  enum class Kind : uint8_t { kLine, kCircle, kEllipse, kRectangle, kBar };
  Kind kind = Kind::kLine;
  int16_t x1 = 0, y1 = 0;  // a line's first end, a box's first corner, a curve's centre
  int16_t x2 = 0, y2 = 0;  // the other end or corner; a circle's radius in x2, an ellipse's radii
};

// The picture a run starts with: the opened bitmap, or a black one.
void startPicture(PaintState& s, const std::vector<uint8_t>& opened);

// The pixels of the drawing area that the open action has written so far:
// its shapes and any other drawing in the drawing-area viewport since it
// began. The viewport must be in force.
AreaBand actionBand(PaintState& s);

// Draws the shape in the drawing-area viewport, where the pixels under the
// frame get it too: the picture's own there are put on the screen under
// the frame, the shape drawn again over them and taken, and the screen put
// back as the shape first left it. An action must be open.
void drawOnPicture(PaintState& s, const Shape& shape);

// What the screen shows in the band, without the cursor, the frame's
// pixels and what lies outside the area, into the picture. Leaves the
// drawing-area viewport.
void takeIntoPicture(PaintState& s, const AreaBand& band);

// The picture as it stands, what an action under way has drawn so far with
// it; the program's state, the viewport too, is left as it was.
void currentPicture(const PaintState& s, std::vector<uint8_t>& picture);

}  // namespace paint
