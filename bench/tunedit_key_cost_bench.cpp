// What one tunedit key costs in pixels written to the screen, by command:
// only what changed is redrawn. "pixels" is the turn whose message is new
// (the message line is redrawn), "pixels_repeat" the same key once more with
// the message unchanged; the time is that of the first turn.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/process/lifetime.h"
#include "platform/process/settings.h"
#include "platform/seam/backend.h"
#include "tunedit/commands.h"
#include "tunedit/editor_state.h"

namespace {

tunedit::EditorState editor;

void startEditor() {
  kt::Settings settings = kt::headlessSettings();
  settings.seedGiven = true;
  settings.seed = 7;
  settings.printerPath = "/dev/null";
  static char name[] = "tunedit";
  static char arg[] = "BENCHKEYCOST";  // no such melody: a new one, saved in the current directory
  char* argv[] = {name, arg, nullptr};
  kt::startPlatform(settings, 2, argv, "tunedit");
  editor = tunedit::EditorState{};
  tunedit::startUp(editor);
}

uint64_t turn(uint16_t key) {
  const uint64_t before = kt::screen().pixelWrites;
  editor.lastKey = key;
  tunedit::commandTurn(editor);
  return kt::screen().pixelWrites - before;
}

void KeyCost(benchmark::State& state, std::vector<uint16_t> setup, uint16_t key) {
  for (auto _ : state) {
    state.PauseTiming();
    startEditor();
    turn(0);
    for (uint16_t k : setup) turn(k);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const uint64_t first = turn(key);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    const uint64_t repeat = turn(key);
    kt::finishPlatform();
    state.ResumeTiming();
    state.SetIterationTime(seconds);
    state.counters["pixels"] = static_cast<double>(first);
    state.counters["pixels_repeat"] = static_cast<double>(repeat);
  }
}

using kt::key::kDown, kt::key::kEnd, kt::key::kF1, kt::key::kHome, kt::key::kLeft, kt::key::kRight, kt::key::kUp;

// Each command after a turn that left a different message on the line.
BENCHMARK_CAPTURE(KeyCost, none_z, {kRight}, 'z')->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, next_note_Right, {kUp}, kRight)->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, previous_note_Left, {kRight, kRight, kUp}, kLeft)->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, step20_row_moves_Up, {kRight}, kUp)->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, step20_down_Down, {kUp, kUp, kRight, kLeft}, kDown)->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, step1_row_stays_F1, {kRight}, kF1)->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, step1_onto_20_row_moves_F1,
                  {kUp, kF1, kF1, kF1, kF1, kF1, kF1, kF1, kF1, kF1, kRight, kLeft}, kF1)
    ->UseManualTime()
    ->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, copy_previous_A, {kUp, kRight}, 'A')->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, mode_d, {kRight}, 'd')->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, first_note_Home, {kRight, kRight}, kHome)->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, last_note_End, {kRight}, kEnd)->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, limit_Left_on_note_1, {kRight, kLeft, kUp}, kLeft)->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, play_note_S, {kRight}, 'S')->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, save_q, {kRight}, 'q')->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(KeyCost, print_i, {kRight}, 'i')->UseManualTime()->Iterations(50);
BENCHMARK_CAPTURE(KeyCost, change_file_o, {kRight}, 'o')->UseManualTime()->Iterations(50);

}  // namespace

// Runs in a directory of its own, where the save command's file goes.
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("TMPDIR");
  const fs::path dir = fs::path(tmp && *tmp ? tmp : "/tmp") / ("kt-key-cost-bench-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path previous = fs::current_path();
  fs::current_path(dir);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::current_path(previous);
  std::error_code ec;
  fs::remove_all(dir, ec);
}
