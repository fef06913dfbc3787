// The speaker's rendering alone, in process: one second of a tone at pitches
// from low to the editor's highest, to show what the pitch costs (each edge
// adds a band-limited step; the samples between edges cost the same).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/sound/speaker.h"

namespace {

void RenderOneSecond(benchmark::State& state) {
  kt::SpeakerState s;
  s.pitch = kt::speakerPitch(static_cast<uint16_t>(state.range(0)));
  std::vector<int16_t> out;
  out.reserve(kt::kSampleRate);
  for (auto _ : state) {
    out.clear();
    kt::renderSpeaker(s, 1000, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kt::kSampleRate);
}
BENCHMARK(RenderOneSecond)->Arg(100)->Arg(1000)->Arg(4000)->Arg(8570)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
