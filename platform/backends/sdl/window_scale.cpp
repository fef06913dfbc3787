/*
 * Works out where the 640x480 screen lands in a window and how its pixels spread there, in integer
 * arithmetic alone. integerRect and aspectRect give the rectangle; screenPointAt goes the other
 * way, from a window point back to a screen pixel. For smooth scaling, sharpPrescale turns a
 * target rectangle into the whole-number enlargement that sharpTaps takes as its prescale.
 */
#include "platform/backends/sdl/window_scale.h"

#include <algorithm>

#include "platform/process/settings.h"
#include "platform/raster/raster.h"

namespace kt {

int largestFittingScale(int usableW, int usableH) {
  int scale = 1;
  // Tests the next scale up, so a display too small even for 1 still gets 1. A usable 1920x1080
  // stops at 2 at the latest, since 3 needs 1936 columns with the frame.
  while (scale < kMaxWindowScale && (scale + 1) * raster::kWidth + kFrameRoomW <= usableW &&
         (scale + 1) * raster::kHeight + kFrameRoomH <= usableH)
    ++scale;
  return scale;
}

int integerScale(int w, int h) { return std::max(1, std::min(w / raster::kWidth, h / raster::kHeight)); }

ScaleRect integerRect(int w, int h) {
  const int scale = integerScale(w, h);
  // In a window smaller than the screen x or y goes negative, cropping both sides alike: width 600
  // gives x = -20.
  return {(w - scale * raster::kWidth) / 2, (h - scale * raster::kHeight) / 2, scale * raster::kWidth,
          scale * raster::kHeight};
}

ScaleRect aspectRect(int w, int h) {
  ScaleRect r;
  // w:h against 4:3, in whole numbers.
  if (static_cast<long>(w) * raster::kHeight <= static_cast<long>(h) * raster::kWidth) {
    r.w = w;
    r.h = static_cast<int>(static_cast<long>(w) * raster::kHeight / raster::kWidth);
  } else {
    // The window is wider than 4:3, so height decides: 1920x1080 gives 1440x1080 at x = 240.
    r.h = h;
    r.w = static_cast<int>(static_cast<long>(h) * raster::kWidth / raster::kHeight);
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

namespace {

// One axis: the window coordinate to the output's, then into the screen's
// pixels, at its edge beyond them.
int screenAxis(int w, int win, int out, int offset, int shown, int size) {
  if (win <= 0 || out <= 0 || shown <= 0) return 0;
  const long pixel = static_cast<long>(w) * out / win - offset;
  // Left of the screen, pixel is negative and becomes 0; past the far edge the min below holds it
  // at size - 1.
  const long at = pixel < 0 ? 0 : pixel * size / shown;
  return static_cast<int>(std::min<long>(at, size - 1));
}

}  // namespace

ScreenPoint screenPointAt(const ScreenPlacement& p, int winW, int winH, int wx, int wy) {
  return {screenAxis(wx, winW, p.outW, p.screen.x, p.screen.w, raster::kWidth),
          screenAxis(wy, winH, p.outH, p.screen.y, p.screen.h, raster::kHeight)};
}

int sharpPrescale(const ScaleRect& target) {
  const int byWidth = (target.w + raster::kWidth - 1) / raster::kWidth;
  const int byHeight = (target.h + raster::kHeight - 1) / raster::kHeight;
  return std::clamp(std::max(byWidth, byHeight), 1, kMaxWindowScale);
}

std::vector<SharpTap> sharpTaps(int outSize, int screenSize, int prescale) {
  std::vector<SharpTap> taps(static_cast<size_t>(std::max(0, outSize)));
  const long big = static_cast<long>(screenSize) * prescale;  // the enlargement's size
  for (int i = 0; i < outSize; ++i) {
    // The centre of output pixel i in the enlargement, less half a pixel,
    // in 256ths: the position between two enlarged pixels' centres.
    const long pos = ((2L * i + 1) * big * 256) / (2L * outSize) - 128;
    const long p = std::max(0L, pos);
    const long left = std::min(big - 1, p / 256), right = std::min(big - 1, left + 1);
    SharpTap& t = taps[static_cast<size_t>(i)];
    // Back from enlarged pixels to framebuffer ones. From 640 to 1440 at prescale 3, output pixel
    // 2 has p = 725: enlarged pixels 2 and 3, so columns 0 and 1 with weight 213. Pixel 0 falls
    // between two copies of column 0 and needs no blend.
    t.first = static_cast<int16_t>(left / prescale);
    t.second = static_cast<int16_t>(right / prescale);
    t.weight = t.first == t.second ? 0 : static_cast<uint16_t>(p % 256);
  }
  return taps;
}

}  // namespace kt
