// The user's picture: the drawing-area viewport, 573 x 393 pixels, as one
// bitmap (bgi::GetImage's). Its outer column on each side and its top row lie
// under the area's frame, which is drawn over them.
#pragma once
#include <cstdint>
#include <vector>

#include "paint/paint_state.h"

namespace paint {

constexpr int kAreaWidth = 573;
constexpr int kAreaHeight = 393;

// The picture as it is, without the cursor: where the cursor stands, the
// colour it hides (pixelUnderCursor). Leaves the drawing-area viewport.
void captureArea(const PaintState& s, std::vector<uint8_t>& bitmap);

}  // namespace paint
