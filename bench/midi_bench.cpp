// MIDI export and import of a 600-note melody, in memory (the converter's
// reading and writing of the files is the disk's): export is the melody
// file's bytes to a MIDI file's, import a MIDI file's bytes to a melody
// file's, by the editor's rules; and the same melody as ringtone text, whose
// tempo is sought among 900.
#include <benchmark/benchmark.h>

#include <random>

#include "melody/midi_file.h"
#include "melody/note_list.h"
#include "melody/ringtone.h"

namespace {

// 600 notes of the editor's shape: every third a rest, tones all over the range.
std::vector<uint8_t> melodyFile() {
  std::mt19937 rng(600);
  std::uniform_int_distribution<int> hz(melody::kLowestToneHz, melody::kHighestHz), ms(1, 500);
  std::vector<melody::NoteRecord> notes;
  for (int i = 0; i < melody::kNoteSlots; ++i) {
    const int f = i % 3 == 2 ? melody::kRestHz : hz(rng), d = ms(rng);
    notes.push_back({static_cast<int16_t>(f), static_cast<int16_t>(d), melody::rowOfValue(f), melody::rowOfValue(d)});
  }
  return melody::fileBytes(notes);
}

void MidiExport600(benchmark::State& state) {
  const std::vector<uint8_t> file = melodyFile();
  for (auto _ : state) benchmark::DoNotOptimize(melody::writeMidi(melody::noteListOfFile(file), "BENCH"));
}
BENCHMARK(MidiExport600)->Unit(benchmark::kMicrosecond);

void MidiImport600(benchmark::State& state) {
  const std::vector<uint8_t> file = melodyFile();
  const std::vector<uint8_t> midi = melody::writeMidi(melody::noteListOfFile(file), "BENCH");
  for (auto _ : state) {
    const melody::MidiMelody m = melody::readMidi(midi, 0);
    benchmark::DoNotOptimize(melody::fileBytes(melody::melodyOfNoteList(m.sounds).notes));
  }
  if (melody::fileBytes(melody::melodyOfNoteList(melody::readMidi(midi, 0).sounds).notes) != file)
    state.SkipWithError("the import is not the melody");
}
BENCHMARK(MidiImport600)->Unit(benchmark::kMicrosecond);

void RingtoneExport600(benchmark::State& state) {
  const std::vector<uint8_t> file = melodyFile();
  for (auto _ : state) benchmark::DoNotOptimize(melody::writeRingtone(melody::noteListOfFile(file), "BENCH"));
}
BENCHMARK(RingtoneExport600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
