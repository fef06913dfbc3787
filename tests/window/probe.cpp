// A small program of the platform for the real-window tests and figures:
// it draws a fixed picture, says "ready" on standard output once the picture
// is on the screen, and then, by the mode in its first argument:
//   keys [PNG]  writes every key byte as a decimal line until Escape; PNG
//               receives the framebuffer, to hold the window against
//   idle        waits for one key
//   busy        draws random shapes and tests for a key until one comes
//   busyfull    the same, but repaints the whole screen every turn
//   once        ends at once
//   tones       opens no window: plays 440 Hz for 300 ms, 100 ms of silence
//               and 880 Hz for 200 ms
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/bgi.h"
#include "platform/pictures/png_writer.h"
#include "platform/platform.h"
#include "platform/seam/backend.h"

namespace {

void drawPicture() {
  for (int i = 0; i < 16; ++i) {
    bgi::SetFillStyle(1, i);
    bgi::Bar(i * 40, 0, i * 40 + 39, 59);
  }
  bgi::SetFillStyle(9, 14);
  bgi::Bar(20, 380, 219, 459);  // a fine pattern shows any error of the scaling
  bgi::SetColor(14);
  bgi::OutTextXY(20, 80, "ktsuite window probe \x0e \x18\x19\x1a\x1b");
  bgi::SetColor(10);
  bgi::SetLineStyle(0, 0, 3);
  bgi::Circle(320, 260, 120);
  bgi::SetLineStyle(0, 0, 1);
  bgi::SetColor(12);
  bgi::Line(0, 479, 639, 100);
  bgi::SetColor(9);
  bgi::Rectangle(400, 300, 620, 460);
  bgi::PutPixel(0, 479, 15);
  bgi::PutPixel(639, 479, 13);
  bgi::PutPixel(639, 60, 11);
}

double seconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void say(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void busyLoop(bool fullScreen) {
  const double start = seconds();
  long turns = 0;
  while (!kt::keyPressed()) {
    ++turns;
    if (fullScreen) {
      bgi::SetFillStyle(1, static_cast<int>(turns % 16));
      bgi::Bar(0, 0, 639, 479);
      continue;
    }
    const int x = static_cast<int>(kt::randomBelow(640)), y = static_cast<int>(kt::randomBelow(480));
    bgi::SetColor(static_cast<int>(kt::randomBelow(16)));
    switch (kt::randomBelow(3)) {
      case 0: bgi::Line(x, y, static_cast<int>(kt::randomBelow(640)), static_cast<int>(kt::randomBelow(480))); break;
      case 1: bgi::Circle(x, y, static_cast<int>(kt::randomBelow(100))); break;
      default:
        bgi::SetFillStyle(static_cast<int>(kt::randomBelow(12)), static_cast<int>(kt::randomBelow(16)));
        bgi::Bar(x, y, x + static_cast<int>(kt::randomBelow(80)), y + static_cast<int>(kt::randomBelow(60)));
    }
  }
  const double took = seconds() - start;
  kt::readKeyByte();
  std::printf("turns %ld seconds %.3f rate %.1f\n", turns, took, turns / took);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  kt::startPlatform(argc, argv, "probe");
  const std::string mode = kt::paramCount() >= 1 ? kt::paramStr(1) : "keys";
  if (mode == "tones") {
    kt::sound(440);
    kt::delay(300);
    kt::noSound();
    kt::delay(100);
    kt::sound(880);
    kt::delay(200);
    kt::noSound();
    kt::terminate(0);
  }
  int16_t driver = bgi::Detect, graphMode = 0;
  bgi::InitGraph(driver, graphMode, "");
  drawPicture();
  if (mode == "keys" && kt::paramCount() >= 2) {
    std::string error;
    if (!kt::writeScreenPng(kt::paramStr(2), &kt::screen().pixels[0][0], error)) {
      std::fprintf(stderr, "probe: %s\n", error.c_str());
      kt::terminate(1);
    }
  }
  kt::keyPressed();
  say("drawn");
  kt::delay(50);  // longer than a display frame, so the picture has been presented
  say("ready");

  if (mode == "keys") {
    bool extended = false;
    for (;;) {
      const uint8_t b = kt::readKeyByte();
      std::printf("%d\n", b);
      std::fflush(stdout);
      if (b == 27 && !extended) break;
      extended = !extended && b == 0;
    }
  } else if (mode == "idle") {
    kt::readKeyByte();
  } else if (mode == "busy" || mode == "busyfull") {
    busyLoop(mode == "busyfull");
  }
  bgi::RestoreCrtMode();
  kt::terminate(0);
}
