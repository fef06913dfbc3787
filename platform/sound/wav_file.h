// KT_SOUND_WAV: the speaker's timeline as a mono 16-bit WAV file at
// kSampleRate, written beside its name and put in place at the end, so that
// an earlier recording stays whole until then. A failure is one line on
// standard error.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kt {

bool openWav(const std::string& path, std::string& error);
bool wavOpen();
void wavWrite(const std::vector<int16_t>& samples);
void closeWav();  // writes the final header and puts the file in place; safe to call twice
// Some of the recording could not be written: the program ends with status 1.
bool wavFailed();

}  // namespace kt
