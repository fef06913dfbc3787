// Keys per second that each editor handles headless, in-process, on key
// scripts of 1k, 10k and 100k keys: the whole run (settings, script, start-up
// screen and the loop), so the fixed start-up cost shows how it amortises.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "paint/paint_state.h"
#include "paint/program.h"
#include "platform/platform.h"
#include "platform/process/lifetime.h"
#include "platform/process/settings.h"
#include "tunedit/commands.h"
#include "tunedit/editor_state.h"

namespace {

void startHeadless(const char* program, const std::string& keys, const char* argument) {
  kt::Settings settings = kt::headlessSettings(keys);
  settings.seedGiven = true;
  settings.seed = 7;
  static char name[32];
  static char arg[32];
  snprintf(name, sizeof name, "%s", program);
  snprintf(arg, sizeof arg, "%s", argument);
  char* argv[] = {name, arg, nullptr};
  kt::startPlatform(settings, argument[0] ? 2 : 1, argv, program);
}

// An editing session: moves, steps of 1 and 20 both ways, mode changes,
// copies and single notes played, walking through the melody and back.
std::string tuneditScript(int keys) {
  static const char* const kCycle[] = {"Right", "Up", "F1", "Right", "Down", "F2", "Left", "d",
                                       "Up",    "F1", "A",  "Right", "f",    "Up", "S",    "Right"};
  std::string script;
  for (int i = 0; i < keys; ++i) {
    // Back to note 1 now and then, so the walk covers the melody.
    script += (i % 1600 == 1599) ? "Home" : kCycle[i % 16];
    script += ' ';
  }
  return script + "Esc";
}

void TuneditKeys(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  const std::string script = tuneditScript(keys);
  static tunedit::EditorState s;
  for (auto _ : state) {
    startHeadless("tunedit", script, "");
    s = tunedit::EditorState{};
    tunedit::startUp(s);
    tunedit::commandLoop(s);
    benchmark::DoNotOptimize(s.currentNote);
    kt::finishPlatform();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * keys);
}
BENCHMARK(TuneditKeys)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Freehand pen strokes: the cursor steps with the pen down and up.
std::string paintScript(int keys) {
  static const char* const kCycle[] = {"Right", "Right", "Down", "Down",  "Left", "Del",  "Up",
                                       "Right", "Ins",   "Down", "Right", "Up",   "PgDn", "Home"};
  std::string script = "F5 ";
  for (int i = 0; i < keys; ++i) {
    script += kCycle[i % 14];
    script += ' ';
  }
  return script + "Esc F4 Left Esc";
}

// A whole run of paint on the script, keys of it counted as items.
void runPaintScript(benchmark::State& state, const std::string& script, int keys) {
  static paint::PaintState s;
  for (auto _ : state) {
    startHeadless("paint", script, "");
    s = paint::PaintState{};
    const int status = paint::runPaint(s);
    if (status != 0) state.SkipWithError("paint did not leave through the exit tool");
    kt::finishPlatform();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * keys);
}

void PaintKeys(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  runPaintScript(state, paintScript(keys), keys);
}
BENCHMARK(PaintKeys)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// What a stroke costs beside a cursor move: strokes of one pixel each
// (Ins Right Del, each a drawing action), cursor moves with the pen up
// (round a square, so that no edge stops them), and the run with neither,
// whose time both contain.
std::string repeated(const std::string& keys, int times) {
  std::string script;
  for (int i = 0; i < times; ++i) script += keys;
  return script;
}

void PaintStrokes(benchmark::State& state) {
  const int strokes = static_cast<int>(state.range(0));
  runPaintScript(state, "F5 " + repeated("Ins Right Del ", strokes) + "Esc F4 Left Esc", strokes * 3);
}
BENCHMARK(PaintStrokes)->Arg(1000)->Unit(benchmark::kMillisecond);

void PaintCursorMoves(benchmark::State& state) {
  const int moves = static_cast<int>(state.range(0));
  runPaintScript(state, "F5 Del " + repeated("Right Down Left Up ", moves / 4) + "Esc F4 Left Esc", moves);
}
BENCHMARK(PaintCursorMoves)->Arg(3000)->Unit(benchmark::kMillisecond);

void PaintNeither(benchmark::State& state) { runPaintScript(state, "F5 Del Esc F4 Left Esc", 0); }
BENCHMARK(PaintNeither)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
