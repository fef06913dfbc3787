// A WAV file being recorded: the speaker's samples written into a record
// file (a temporary beside the name, renamed into place at the end), the
// header last, once the length is known. An earlier file of that name stays
// as it was until the end, and after any failure. KT_SOUND_WAV and the
// converter's recording into a file (platform.h's startSoundRecording) are
// each one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace kt {

struct WavRecording {
  bool open = false;
  RecordWriter file;
  uint64_t dataBytes = 0;
  IoError error;  // the first failure; nothing more is written after it
};

// uninjected: KT_FAULT leaves the recording alone (KT_SOUND_WAV's).
IoError startWav(WavRecording& r, const std::string& name, bool uninjected = false);
// False at the write that failed (r.error says why); nothing is written
// after a failure.
bool addWavSamples(WavRecording& r, const std::vector<int16_t>& samples);
// The header, then the file in place; the first failure, if any.
IoError finishWav(WavRecording& r);
void abandonWav(WavRecording& r);

// The converter's recording, as the backends see it: whether one is open,
// and the speaker's samples handed to it as the program clock advances
// (into its file, or onto standard output).
bool soundRecordingOpen();
void recordSamples(const std::vector<int16_t>& samples);

}  // namespace kt
