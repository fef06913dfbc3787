// The graphics interface over the rasteriser and the backend's screen.
#include "platform/bgi.h"

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/raster/raster.h"
#include "platform/seam/backend.h"

namespace bgi {

namespace {

bool g_graphics = false;  // InitGraph has succeeded and RestoreCrtMode not since
// Outcome of the last InitGraph, held until GraphResult hands it out once.
int g_initResult = grOk;

// Every operation before a successful InitGraph ends the program, the way
// the original graphics library did.
raster::State& ready() {
  if (!g_graphics) {
    std::fputs("BGI Error: Graphics not initialized (use InitGraph)\n", stdout);
    // Flushed by hand so that the message is out before the program ends, however terminate treats
    // open streams.
    std::fflush(stdout);
    kt::terminate(1);
  }
  return kt::screen();
}

// Called after the pixels are in the framebuffer, never before: the window backend may present
// from inside screenChanged, and would then show the picture without the new drawing.
void changed() { kt::backend().screenChanged(); }

}  // namespace

// Probes nothing: the answer is the same on every machine, and whether a screen can be had shows
// only in InitGraph.
void DetectGraph(int16_t& graphDriver, int16_t& graphMode) {
  graphDriver = VGA;
  graphMode = VGAHi;
}

// A driver other than Detect is accepted as it stands, and the mode is then left alone. On failure
// graphDriver is overwritten with grNotDetected, so a caller that tries again must set it anew.
void InitGraph(int16_t& graphDriver, int16_t& graphMode, const std::string&) {
  if (graphDriver == Detect) DetectGraph(graphDriver, graphMode);
  std::string error;
  if (!kt::backend().openScreen(error)) {
    std::fprintf(stderr, "InitGraph: %s\n", error.c_str());
    g_graphics = false;
    g_initResult = grNotDetected;
    graphDriver = grNotDetected;
    return;
  }
  raster::reset(kt::screen());
  g_graphics = true;
  g_initResult = grOk;
  changed();
}

// Reading clears. A failed InitGraph is reported first and leaves the screen's own result in
// place: the first call gives grNotDetected, the second whatever the rasteriser had stored, the
// third grOk if nothing was drawn between.
int GraphResult() {
  int r = g_initResult;
  g_initResult = grOk;
  if (r == grOk) {
    r = kt::screen().result;
    kt::screen().result = grOk;
  }
  return r;
}

// A second call does nothing. Afterwards anything that goes through ready() ends the program until
// InitGraph succeeds again.
void RestoreCrtMode() {
  if (!g_graphics) return;
  g_graphics = false;
  kt::backend().closeScreen();
}

void SetViewPort(int left, int top, int right, int bottom, bool clip) {
  raster::setViewPort(ready(), left, top, right, bottom, clip);
}

void GetViewSettings(ViewPortType& viewport) {
  const raster::Viewport& v = ready().view;
  viewport = {v.left, v.top, v.right, v.bottom, v.clip};
}

void ClearViewPort() {
  raster::clearViewPort(ready());
  changed();
}

void SetColor(int color) { raster::setColor(ready(), color); }

void SetLineStyle(int lineStyle, unsigned pattern, int thickness) {
  raster::setLineStyle(ready(), lineStyle, pattern, thickness);
}

void SetFillStyle(int pattern, int color) { raster::setFillStyle(ready(), pattern, color); }

void Line(int x1, int y1, int x2, int y2) {
  raster::line(ready(), x1, y1, x2, y2);
  changed();
}

void Rectangle(int left, int top, int right, int bottom) {
  raster::rectangle(ready(), left, top, right, bottom);
  changed();
}

void Circle(int x, int y, int radius) {
  raster::circle(ready(), x, y, radius);
  changed();
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
  raster::ellipse(ready(), x, y, startAngle, endAngle, xRadius, yRadius);
  changed();
}

void Bar(int left, int top, int right, int bottom) {
  raster::bar(ready(), left, top, right, bottom);
  changed();
}

void Bar3D(int left, int top, int right, int bottom, int depth, bool topOn) {
  raster::bar3D(ready(), left, top, right, bottom, depth, topOn);
  changed();
}

void PutPixel(int x, int y, int color) {
  raster::putPixel(ready(), x, y, color);
  changed();
}

int GetPixel(int x, int y) { return raster::getPixel(ready(), x, y); }

void OutTextXY(int x, int y, const std::string& text) {
  raster::outTextXY(ready(), x, y, text);
  changed();
}

// Needs no screen, so unlike GetImage it may be called before InitGraph.
size_t ImageSize(int left, int top, int right, int bottom) { return raster::imageSize(left, top, right, bottom); }

void GetImage(int left, int top, int right, int bottom, std::span<uint8_t> bitmap) {
  raster::getImage(ready(), left, top, right, bottom, bitmap);
}

void PutImage(int left, int top, std::span<const uint8_t> bitmap, int op) {
  raster::putImage(ready(), left, top, bitmap, op);
  changed();
}

void MarkDrawn() { raster::markDrawn(ready()); }

// Turns the band from screen to viewport coordinates, using the viewport set now, not the one
// drawn under: with view.left 100, a drawn.left of 130 gives 30, and one of 90 gives -10.
DrawnBand GetDrawnBand() {
  const raster::State& s = ready();
  if (s.drawn.empty()) return {};
  return {s.drawn.left - s.view.left, s.drawn.top - s.view.top, s.drawn.right - s.view.left,
          s.drawn.bottom - s.view.top};
}

}  // namespace bgi
