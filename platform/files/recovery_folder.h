// The recovery folder: KT_RECOVERY_DIR, else in a window the user's state
// folder's "recovered"; none headless without KT_RECOVERY_DIR.
#pragma once
#include <string>

#include "platform/platform.h"

namespace kt {

struct RecoveryFolder {
  std::string path;  // empty: none
  IoError error;     // why there is none where there should be one
};
RecoveryFolder recoveryFolder();

}  // namespace kt
