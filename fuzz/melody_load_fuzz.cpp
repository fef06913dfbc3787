// The melody loader on arbitrary file contents: every slot is set, whole
// records fill the slots in order up to 600, what is left is ignored; and
// saving the table writes exactly its counting notes, which load back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "fuzz/scratch_dir.h"
#include "melody/melody_file.h"

namespace {

constexpr melody::NoteRecord kMarker{0x5a5a, 0x5a5a, 0x5a5a, 0x5a5a};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "melody loader: %s\n", what.c_str());
  std::abort();
}

bool same(const melody::NoteRecord& a, const melody::NoteRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void writeBytes(const char* name, const uint8_t* data, size_t size) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) fail("can't write the input file");
}

std::string readBytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Loads into a table whose every slot, the unused one too, holds a marker.
std::unique_ptr<melody::Melody> load() {
  auto m = std::make_unique<melody::Melody>();
  for (melody::NoteRecord& n : m->notes) n = kMarker;
  melody::loadMelody(*m, "LOAD");
  if (m->fileName != "KTLOAD.SND") fail("name " + m->fileName);
  if (!same(m->notes[0], kMarker)) fail("slot 0 written");
  return m;
}

void expectDefaultsFrom(const melody::Melody& m, int first) {
  for (int n = first; n <= melody::kNoteSlots; ++n)
    if (!same(m.notes[n], melody::kDefaultNote)) fail("slot " + std::to_string(n) + " is not the default note");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::enterScratchDirectory();
  // A missing file loads as the empty melody.
  expectDefaultsFrom(*load(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzing::emptyScratchDirectory();
  writeBytes("KTLOAD.SND", data, size);
  const auto m = load();
  const int records = static_cast<int>(std::min<size_t>(size / melody::kRecordSize, melody::kNoteSlots));
  for (int n = 1; n <= records; ++n) {
    uint8_t rec[melody::kRecordSize];
    std::memcpy(rec, data + static_cast<size_t>(n - 1) * melody::kRecordSize, sizeof rec);
    if (!same(m->notes[n], melody::decodeRecord(rec)))
      fail("slot " + std::to_string(n) + " is not record " + std::to_string(n));
  }
  expectDefaultsFrom(*m, records + 1);

  // Save: the counting notes in slot order, then, of a file of more than
  // 600 records, every byte after the 600th as it was; nothing else.
  if (kt::IoError e = melody::saveMelody(*m)) fail("save: " + e.text);
  std::string expected;
  for (int n = 1; n <= melody::kNoteSlots; ++n) {
    if (!melody::counts(m->notes[n])) continue;
    uint8_t rec[melody::kRecordSize];
    melody::encodeRecord(m->notes[n], rec);
    expected.append(reinterpret_cast<const char*>(rec), sizeof rec);
  }
  const size_t slotBytes = static_cast<size_t>(melody::kNoteSlots) * melody::kRecordSize;
  if (size / melody::kRecordSize > static_cast<size_t>(melody::kNoteSlots))
    expected.append(reinterpret_cast<const char*>(data) + slotBytes, size - slotBytes);
  if (readBytes("KTLOAD.SND") != expected) fail("the saved file is not the counting notes and what follows");
  // Loaded again, the slots hold the saved file's first records.
  const auto again = load();
  const int saved = static_cast<int>(std::min<size_t>(expected.size() / melody::kRecordSize, melody::kNoteSlots));
  for (int n = 1; n <= saved; ++n) {
    uint8_t rec[melody::kRecordSize];
    std::memcpy(rec, expected.data() + static_cast<size_t>(n - 1) * melody::kRecordSize, sizeof rec);
    if (!same(again->notes[n], melody::decodeRecord(rec))) fail("reloaded slot " + std::to_string(n));
  }
  expectDefaultsFrom(*again, saved + 1);
  return 0;
}
