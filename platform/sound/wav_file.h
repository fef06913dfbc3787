// KT_SOUND_WAV: the speaker's timeline as a mono 16-bit WAV file at kSampleRate.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kt {

bool openWav(const std::string& path, std::string& error);
bool wavOpen();
void wavWrite(const std::vector<int16_t>& samples);
void closeWav();  // writes the final header; safe to call twice

}  // namespace kt
