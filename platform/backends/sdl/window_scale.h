// The window's size rules, in plain numbers: the scale it opens at, and the
// rectangle that sharp scaling fills.
#pragma once
#include <cstdint>
#include <vector>

namespace kt {

// Room left around the window for the frame a window manager puts on it.
constexpr int kFrameRoomW = 16, kFrameRoomH = 64;

// The largest whole-number scale whose window, with room for its frame,
// fits the usable area of the display; at least 1.
int largestFittingScale(int usableW, int usableH);

struct ScaleRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The largest whole-number scale at which the screen fits a w x h window
// (at least 1), and the screen's rectangle at that scale, centred.
int integerScale(int w, int h);
ScaleRect integerRect(int w, int h);

// The largest rectangle of the screen's 4:3 shape that fits a w x h window, centred.
ScaleRect aspectRect(int w, int h);

// Where the screen stands in a window: its rectangle in the window's output
// (the surface or the renderer's drawable, in pixels), and that output's size.
struct ScreenPlacement {
  ScaleRect screen;
  int outW = 0, outH = 0;
};

// The screen pixel under the window's point (wx, wy), given in the window's
// own coordinates of a window winW x winH: through the output's pixels, the
// scale and the centring; a point beyond the screen is taken at its edge.
struct ScreenPoint {
  int x = 0, y = 0;
};
ScreenPoint screenPointAt(const ScreenPlacement& p, int winW, int winH, int wx, int wy);

// Sharp scaling's first step: the whole-number scale at or just above the
// final size, so that the smooth step only ever shrinks a little and
// blends no more than the edges of the enlarged pixels.
int sharpPrescale(const ScaleRect& target);

// One column (or row) of sharp scaling's output: the two framebuffer
// columns it blends, and the weight of the second in 256ths. It is what a
// smooth scaling of the whole-number enlargement samples there, so that
// each output pixel depends on at most two by two framebuffer pixels and a
// changed band can be redrawn alone.
struct SharpTap {
  int16_t first = 0, second = 0;
  uint16_t weight = 0;
};
std::vector<SharpTap> sharpTaps(int outSize, int screenSize, int prescale);

}  // namespace kt
