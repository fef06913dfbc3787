// The rasteriser behind the graphics interface: plain functions over one
// framebuffer record, free of any window, so they can be tested on their own.
// Coordinates given to the drawing functions are relative to the viewport.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace raster {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Viewport {
  int left = 0, top = 0, right = kWidth - 1, bottom = kHeight - 1;
  bool clip = true;
};

// A rectangle of the screen, corners included; empty when right < left.
struct Band {
  int left = kWidth, top = kHeight, right = -1, bottom = -1;
  bool empty() const { return right < left || bottom < top; }
};

struct State {
  uint8_t pixels[kHeight][kWidth] = {};  // palette indices 0..15
  Viewport view;
  int color = 15;                               // drawing colour, already reduced to 0..15
  int thickness = 1;                            // 1 or 3
  int fillPattern = 1;                          // 0..11
  int fillColor = 15;                           // 0..15
  int result = 0;                               // last error result (bgi::grError on a refused pattern)
  uint64_t pixelWrites = 0;                     // pixels written since start, for cost figures
  uint64_t changes = 0;                         // bumped by every operation that may change pixels
  Band watched{0, 0, kWidth - 1, kHeight - 1};  // where drawn gathers writes
  Band drawn;                                   // every pixel written in watched since markDrawn lies in it
};

// Back to the state that InitGraph leaves: black screen, full viewport with
// clipping on, colour 15, solid lines of thickness 1, solid fill in colour 15.
void reset(State& s);

// From here on drawn gathers the pixels written inside the viewport in
// force (whatever clips them), from none.
void markDrawn(State& s);
// Adds what of a rectangle written (screen coordinates) lies in watched to drawn.
void addDrawn(State& s, int left, int top, int right, int bottom);

void setViewPort(State& s, int left, int top, int right, int bottom, bool clip);
void clearViewPort(State& s);
void setColor(State& s, int color);  // any integer; draws in color & 15
void setLineStyle(State& s, int lineStyle, unsigned pattern, int thickness);
void setFillStyle(State& s, int pattern, int color);  // refuses pattern outside 0..11
void line(State& s, int x1, int y1, int x2, int y2);
void rectangle(State& s, int x1, int y1, int x2, int y2);
void circle(State& s, int x, int y, int radius);
void ellipse(State& s, int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void bar(State& s, int left, int top, int right, int bottom);
void bar3D(State& s, int left, int top, int right, int bottom, int depth, bool topOn);
void putPixel(State& s, int x, int y, int color);               // uses color & 15
int getPixel(const State& s, int x, int y);                     // 0..15; 0 outside the screen
void outTextXY(State& s, int x, int y, std::string_view text);  // code page 437 bytes

// Copies of a rectangle (viewport coordinates, corners in either order): the
// bitmap format is bgi.h's (a 4-byte header, width and height as 16-bit
// little-endian numbers, then rows of pixels two to a byte, high four bits
// first, each row on whole bytes). getImage reads pixels outside the screen
// as 0; putImage writes through the clipping rectangle, combining each pixel
// by op (bgi::CopyPut .. bgi::NotPut). A bitmap too small for its header, or
// a bad op, is refused with result grError and nothing read or written.
size_t imageSize(int left, int top, int right, int bottom);
void getImage(State& s, int left, int top, int right, int bottom, std::span<uint8_t> bitmap);
void putImage(State& s, int left, int top, std::span<const uint8_t> bitmap, int op);

// The 8x8 glyph of a code page 437 byte: row 0 is the top, bit 7 the leftmost pixel.
const uint8_t* glyph(uint8_t code);
// The 8x8 fill pattern 0..11, same bit order; anchored at screen (x mod 8, y mod 8).
const uint8_t* fillPatternBits(int pattern);

}  // namespace raster
