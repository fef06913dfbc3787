// tunedit driven in-process by arbitrary key bytes, its invariants checked
// before every key. Two header bytes come first. The first chooses the start
// (bits 0-1: no argument, an argument naming no file, or a melody file given
// by the input), a fault injected into saving or printing (bits 2-4: none,
// create, record N, commit, print line N) and how many notes a played melody
// goes on before a key shows (bits 5-7); the second is N - 1. A melody file is
// then the next two bytes' length (little-endian, up to 620 records and
// some) of bytes; the keys follow, a byte 255 among them beginning a pointer
// event (drive::pointerBytes).
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/scratch_dir.h"
#include "support/drive/tunedit_drive.h"

namespace {

constexpr unsigned kPatience[8] = {0, 1, 2, 5, 10, 50, 200, 700};

std::string fault(unsigned kind, unsigned n) {
  switch (kind) {
    case 4: return "create";
    case 5: return "record:" + std::to_string(n);
    case 6: return "commit";
    case 7: return "print:" + std::to_string(n);
    default: return "";
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::enterScratchDirectory();
  drive::setOnBroken(drive::OnBroken::Abort);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzzing::emptyScratchDirectory();
  const unsigned start = data[0] & 3;
  drive::Feed feed;
  feed.pointers = true;  // 255 begins a pointer event
  feed.patience = kPatience[data[0] >> 5];
  feed.waitBudget = 5000;  // a few whole melodies played, not thousands
  const std::string faults = fault((data[0] >> 2) & 7, data[1] + 1u);
  size_t at = 2;
  std::vector<std::string> args;
  if (start >= 1) args.push_back("FUZZ");
  if (start >= 2) {
    size_t length = 0;
    if (size >= at + 2) length = (data[at] | (data[at + 1] << 8)) % (620 * 8 + 8);
    at = std::min<size_t>(size, at + 2);
    length = std::min(length, size - at);
    std::ofstream("KTFUZZ.SND", std::ios::binary)
        .write(reinterpret_cast<const char*>(data + at), static_cast<std::streamsize>(length));
    at += length;
  }
  feed.data = data + at;
  feed.size = size - at;
  drive::driveTunedit(feed, args, 1, faults);
  return 0;
}
