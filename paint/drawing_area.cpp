#include "paint/drawing_area.h"

#include "paint/panels.h"
#include "platform/bgi.h"

namespace paint {

void captureArea(const PaintState& s, std::vector<uint8_t>& bitmap) {
  useDrawingArea();
  bitmap.resize(bgi::ImageSize(0, 0, kAreaWidth - 1, kAreaHeight - 1));
  bgi::GetImage(0, 0, kAreaWidth - 1, kAreaHeight - 1, bitmap);
  // Two pixels a byte, the left one high, after the 4-byte header.
  const size_t at = 4 + static_cast<size_t>(s.cursorY) * ((kAreaWidth + 1) / 2) + s.cursorX / 2;
  const int shift = s.cursorX % 2 == 0 ? 4 : 0;
  bitmap[at] = static_cast<uint8_t>((bitmap[at] & ~(15 << shift)) | (s.pixelUnderCursor & 15) << shift);
}

}  // namespace paint
