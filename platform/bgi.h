// The graphics interface the programs draw with: a 640x480, 16-colour screen
// with global state (viewport, colour, line style, fill style), as on the VGA.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/graph_result.h"  // grOk, grNoInitGraph, grNotDetected, grError

namespace bgi {

// Driver and mode numbers.
constexpr int16_t Detect = 0;
constexpr int16_t VGA = 9;
constexpr int16_t VGAHi = 2;

// The 16 colours of the EGA/VGA palette.
constexpr int Black = 0;
constexpr int Blue = 1;
constexpr int Green = 2;
constexpr int Cyan = 3;
constexpr int Red = 4;
constexpr int Magenta = 5;
constexpr int Brown = 6;
constexpr int LightGray = 7;
constexpr int DarkGray = 8;
constexpr int LightBlue = 9;
constexpr int LightGreen = 10;
constexpr int LightCyan = 11;
constexpr int LightRed = 12;
constexpr int LightMagenta = 13;
constexpr int Yellow = 14;
constexpr int White = 15;

// Fill styles of SetFillStyle, which refuses numbers past CloseDotFill.
constexpr int EmptyFill = 0;  // all black
constexpr int SolidFill = 1;
constexpr int LineFill = 2;
constexpr int LtSlashFill = 3;
constexpr int SlashFill = 4;
constexpr int BkSlashFill = 5;
constexpr int LtBkSlashFill = 6;
constexpr int HatchFill = 7;
constexpr int XHatchFill = 8;
constexpr int InterleaveFill = 9;
constexpr int WideDotFill = 10;
constexpr int CloseDotFill = 11;

// Line styles and thicknesses of SetLineStyle.
constexpr int SolidLn = 0;
constexpr int NormWidth = 1;
constexpr int ThickWidth = 3;

// How PutImage combines a bitmap's pixels with the screen's.
constexpr int CopyPut = 0;
constexpr int XorPut = 1;
constexpr int OrPut = 2;
constexpr int AndPut = 3;
constexpr int NotPut = 4;

void DetectGraph(int16_t& graphDriver, int16_t& graphMode);
// Opens the screen (a window, or the headless framebuffer). On failure
// graphDriver is set to a negative result code and the screen stays closed.
void InitGraph(int16_t& graphDriver, int16_t& graphMode, const std::string& driverPath);
int GraphResult();  // the last error result, then grOk again
void RestoreCrtMode();

void SetViewPort(int left, int top, int right, int bottom, bool clip);
// The viewport in force, in screen coordinates.
struct ViewPortType {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool clip = true;
};
void GetViewSettings(ViewPortType& viewport);
void ClearViewPort();
void SetColor(int color);
void SetLineStyle(int lineStyle, unsigned pattern, int thickness);
void SetFillStyle(int pattern, int color);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int left, int top, int right, int bottom);
void Circle(int x, int y, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void Bar(int left, int top, int right, int bottom);
void Bar3D(int left, int top, int right, int bottom, int depth, bool topOn);
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);
void OutTextXY(int x, int y, const std::string& text);

// A rectangle of the screen copied out and put back, as a bitmap of
// platform/bitmap.h. ImageSize gives the bytes
// that the rectangle's bitmap takes (0 for a side past 65535); GetImage fills
// it from the rectangle (viewport coordinates, corners in either order;
// outside the screen reads as 0); PutImage puts one with its top-left corner
// at (left, top), through the clipping in force, each pixel combined with the
// screen's by op. A bitmap too short for its rectangle is refused: nothing is
// read or written and GraphResult gives grError.
size_t ImageSize(int left, int top, int right, int bottom);
void GetImage(int left, int top, int right, int bottom, std::span<uint8_t> bitmap);
void PutImage(int left, int top, std::span<const uint8_t> bitmap, int op);

// Where the drawing since MarkDrawn wrote inside the viewport in force at
// MarkDrawn: the smallest rectangle that holds every pixel there that any
// operation wrote (whether or not it changed), in coordinates of the
// viewport in force when it is asked. Empty, right < left, when nothing was.
struct DrawnBand {
  int left = 0, top = 0, right = -1, bottom = -1;
  bool empty() const { return right < left || bottom < top; }
};
void MarkDrawn();
DrawnBand GetDrawnBand();

}  // namespace bgi
