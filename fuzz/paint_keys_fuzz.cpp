// paint driven in-process by arbitrary key bytes, its invariants checked
// before every key. The first byte chooses the demonstration's seed (high
// bits) and how many cycles it runs before the first key shows (low bits).
// A byte 255 among the keys begins a pointer event (drive::pointerBytes).
#include <cstddef>
#include <cstdint>

#include "fuzz/scratch_dir.h"
#include "support/drive/paint_drive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::enterScratchDirectory();
  drive::setOnBroken(drive::OnBroken::Abort);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // F6 saves pictures: each input starts in an empty folder.
  fuzzing::emptyScratchDirectory();
  drive::Feed feed;
  feed.pointers = true;  // 255 begins a pointer event
  feed.data = data + 1;
  feed.size = size - 1;
  feed.patience = data[0] & 7;
  drive::drivePaint(feed, data[0] >> 3);
  return 0;
}
