// tunedit driven in-process by arbitrary key bytes, its invariants checked
// before every key. The first byte chooses the start (low 2 bits: no
// argument, an argument naming no file, or a melody file given by the input)
// and how many notes a melody plays before a key shows (the rest, times 10).
// A melody file is the next two bytes' length (little-endian, up to 620
// records and some) of bytes; the keys follow.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/drive/tunedit_drive.h"
#include "fuzz/scratch_dir.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::enterScratchDirectory();
  drive::setOnBroken(drive::OnBroken::Abort);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzing::emptyScratchDirectory();
  const unsigned start = data[0] & 3;
  drive::Feed feed;
  feed.patience = (data[0] >> 2) * 10u;
  size_t at = 1;
  std::vector<std::string> args;
  if (start >= 1) args.push_back("FUZZ");
  if (start >= 2) {
    size_t length = 0;
    if (size >= 3) length = (data[1] | (data[2] << 8)) % (620 * 8 + 8);
    at = std::min<size_t>(size, 3);
    length = std::min(length, size - at);
    std::ofstream("KTFUZZ.SND", std::ios::binary)
        .write(reinterpret_cast<const char*>(data + at), static_cast<std::streamsize>(length));
    at += length;
  }
  feed.data = data + at;
  feed.size = size - at;
  drive::driveTunedit(feed, args, 1);
  return 0;
}
