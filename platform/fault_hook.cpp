#include "platform/fault_hook.h"

#include "platform/settings.h"

namespace kt {

namespace {
FaultHook g_hook = faultFromSettings;  // the settings' faults, from the first call on
}

void setFaultHook(FaultHook hook) { g_hook = hook; }

bool faultInjected(FaultPoint point, int n) { return g_hook && g_hook(point, n); }

}  // namespace kt
