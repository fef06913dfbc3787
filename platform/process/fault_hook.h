// The one seam through which failures are injected into the record files
// and the printer. The hook in force from the start is the settings' own,
// which answers from KT_FAULT (Settings::faults); another may replace it.
#pragma once

namespace kt {

enum class FaultPoint {
  CreateFile,      // creating a record file
  WriteRecord,     // writing record n (1-based) of a record file
  CommitFile,      // finishing a record file
  FlushDirectory,  // flushing the directory after the rename
  PrintLine,       // handing over printed line n (1-based)
};

using FaultHook = bool (*)(FaultPoint point, int n);
void setFaultHook(FaultHook hook);  // nullptr: nothing fails

// Whether the step is to fail; n is the record or line number, 0 for none.
bool faultInjected(FaultPoint point, int n);

// While one lives, no step fails by injection: for the files that are no
// program's work (the screen's pictures), which KT_FAULT does not aim at.
class FaultsPassedOver {
 public:
  FaultsPassedOver();
  ~FaultsPassedOver();
  FaultsPassedOver(const FaultsPassedOver&) = delete;
  FaultsPassedOver& operator=(const FaultsPassedOver&) = delete;

 private:
  FaultHook saved_;
};

}  // namespace kt
