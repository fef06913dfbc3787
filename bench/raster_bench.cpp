// Costs of the drawing operations the programs lean on, each also given as a
// ratio ("x_memset") to a plain memset of the whole 640x480 framebuffer
// measured in the same run, so the figures carry over between machines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/raster/raster.h"

namespace {

raster::State screen;

void fillScreen() {
  std::memset(screen.pixels, 15, sizeof screen.pixels);
  benchmark::ClobberMemory();
}

// Seconds per memset of the framebuffer, measured just before each operation
// (the best of a few batches), so that both see the same machine load.
double memsetSeconds() {
  double best = 1;
  for (int batch = 0; batch < 5; ++batch) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 200; ++i) fillScreen();
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 200);
  }
  return best;
}

// Runs op in the benchmark loop and reports its time against memset's.
template <typename Op>
void measure(benchmark::State& state, Op op) {
  const double reference = memsetSeconds();
  raster::reset(screen);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    op();
    benchmark::DoNotOptimize(screen.pixels);
    benchmark::ClobberMemory();
  }
  const double each = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
                      static_cast<double>(state.iterations());
  state.counters["x_memset"] = each / reference;
}

void Memset(benchmark::State& state) {
  measure(state, fillScreen);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sizeof screen.pixels);
}
BENCHMARK(Memset);

void BarFullScreen(benchmark::State& state) {
  int color = 0;
  measure(state, [&] {
    raster::setFillStyle(screen, 1, ++color);
    raster::bar(screen, 0, 0, 639, 479);
  });
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sizeof screen.pixels);
}
BENCHMARK(BarFullScreen);

void BarFullScreenHatched(benchmark::State& state) {
  measure(state, [] {
    raster::setFillStyle(screen, 7, 3);
    raster::bar(screen, 0, 0, 639, 479);
  });
}
BENCHMARK(BarFullScreenHatched);

void LineLong(benchmark::State& state) {
  measure(state, [] { raster::line(screen, 0, 0, 639, 479); });
}
BENCHMARK(LineLong);

void LineLongThick(benchmark::State& state) {
  raster::setLineStyle(screen, 0, 1, 3);
  measure(state, [] {
    raster::setLineStyle(screen, 0, 1, 3);
    raster::line(screen, 0, 0, 639, 479);
  });
}
BENCHMARK(LineLongThick);

void Circle300(benchmark::State& state) {
  measure(state, [] { raster::circle(screen, 320, 240, 300); });
}
BENCHMARK(Circle300);

// The largest ellipse of the drawing editor's demonstration.
void Ellipse599x300(benchmark::State& state) {
  measure(state, [] { raster::ellipse(screen, 286, 196, 0, 360, 599, 300); });
}
BENCHMARK(Ellipse599x300);

void OutText76(benchmark::State& state) {
  // The drawing editor's menu line, its longest status text.
  const std::string menu = "   F1 Color       F2 Trama        F3 Grosor       F4 Objeto       F5 Dibujar";
  measure(state, [&] { raster::outTextXY(screen, 5, 464, menu); });
  state.counters["chars"] = static_cast<double>(menu.size());
}
BENCHMARK(OutText76);

}  // namespace

BENCHMARK_MAIN();
