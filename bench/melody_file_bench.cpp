// Load and save of a melody of 10, 100 and 600 counting notes, in a
// directory under TMPDIR (or /tmp). A save is durable: it writes a new file,
// flushes it, renames it over the old one and flushes the directory, so its
// time is mostly the disk's. The load's references: one read of the whole
// file from an open descriptor, and the same with its open and close.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "melody/melody_file.h"
#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

melody::Melody table;

fs::path benchDirectory() {
  static fs::path dir;
  if (dir.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    dir = fs::path(tmp && *tmp ? tmp : "/tmp") / ("kt-melody-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  return dir;
}

void fillTable(int notes) {
  melody::resetTable(table);
  for (int n = 1; n <= notes; ++n)
    table.notes[n] = {static_cast<int16_t>(100 + n), static_cast<int16_t>(n), static_cast<int16_t>(435 - n / 2), 430};
  table.fileName = (benchDirectory() / ("KTBENCH" + std::to_string(notes) + ".SND")).string();
}

void Save(benchmark::State& state) {
  const int notes = static_cast<int>(state.range(0));
  fillTable(notes);
  for (auto _ : state) {
    if (kt::IoError e = melody::saveMelody(table)) state.SkipWithError(e.text.c_str());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * notes * melody::kRecordSize);
}
BENCHMARK(Save)->Arg(10)->Arg(100)->Arg(600)->Unit(benchmark::kMicrosecond);

void Load(benchmark::State& state) {
  const int notes = static_cast<int>(state.range(0));
  fillTable(notes);
  if (kt::IoError e = melody::saveMelody(table)) state.SkipWithError(e.text.c_str());
  // loadMelody takes the name part and builds the name in the current directory.
  const fs::path previous = fs::current_path();
  fs::current_path(benchDirectory());
  static melody::Melody loaded;
  for (auto _ : state) {
    melody::loadMelody(loaded, "BENCH" + std::to_string(notes));
    benchmark::DoNotOptimize(loaded.notes[notes].duration);
  }
  fs::current_path(previous);
  if (loaded.notes[notes].duration != notes) state.SkipWithError("the melody did not load back");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * notes);
}
BENCHMARK(Load)->Arg(10)->Arg(100)->Arg(600)->Unit(benchmark::kMicrosecond);

// What the file's bytes alone cost: one read of all of them.
void ReadOnce(benchmark::State& state) {
  const int notes = static_cast<int>(state.range(0));
  fillTable(notes);
  if (kt::IoError e = melody::saveMelody(table)) state.SkipWithError(e.text.c_str());
  const int fd = ::open(table.fileName.c_str(), O_RDONLY | O_CLOEXEC);
  static uint8_t bytes[melody::kNoteSlots * melody::kRecordSize];
  for (auto _ : state) benchmark::DoNotOptimize(::pread(fd, bytes, sizeof bytes, 0));
  ::close(fd);
}
BENCHMARK(ReadOnce)->Arg(600)->Unit(benchmark::kMicrosecond);

// The same with the open, a size check and the close that any load makes.
void OpenReadClose(benchmark::State& state) {
  const int notes = static_cast<int>(state.range(0));
  fillTable(notes);
  if (kt::IoError e = melody::saveMelody(table)) state.SkipWithError(e.text.c_str());
  static uint8_t bytes[melody::kNoteSlots * melody::kRecordSize];
  for (auto _ : state) {
    const int fd = ::open(table.fileName.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    ::fstat(fd, &st);
    benchmark::DoNotOptimize(::read(fd, bytes, sizeof bytes));
    ::close(fd);
  }
}
BENCHMARK(OpenReadClose)->Arg(600)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(benchDirectory(), ec);
}
