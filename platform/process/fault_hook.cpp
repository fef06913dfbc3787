#include "platform/process/fault_hook.h"

#include "platform/process/settings.h"

namespace kt {

namespace {

// The hook in force unless replaced: answers from settings().faults as they
// are at the moment of the step, so in-process tests may change them meanwhile.
bool faultFromSettings(FaultPoint point, int n) {
  const Faults& f = settings().faults;
  switch (point) {
    case FaultPoint::CreateFile: return f.create;
    case FaultPoint::WriteRecord: return f.record == n;
    case FaultPoint::CommitFile: return f.commit;
    case FaultPoint::FlushDirectory: return f.directoryFlush;
    case FaultPoint::PrintLine: return f.print == n;
  }
  return false;
}

FaultHook g_hook = faultFromSettings;  // the settings' faults, from the first call on

}  // namespace

void setFaultHook(FaultHook hook) { g_hook = hook; }

bool faultInjected(FaultPoint point, int n) { return g_hook && g_hook(point, n); }

FaultsPassedOver::FaultsPassedOver() : saved_(g_hook) { g_hook = nullptr; }
FaultsPassedOver::~FaultsPassedOver() { g_hook = saved_; }

}  // namespace kt
