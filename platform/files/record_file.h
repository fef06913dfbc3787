// The record writer's side for the platform's own files.
#pragma once
#include <string>

#include "platform/platform.h"

namespace kt {

// A record file that the injected faults (KT_FAULT) leave alone: the
// KT_SOUND_WAV recording, through which tests watch a run whose saves fail.
IoError createUninjectedRecordFile(const std::string& name, RecordWriter& file);

}  // namespace kt
