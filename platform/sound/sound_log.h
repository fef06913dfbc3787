// KT_SOUND_LOG: one line for every speaker and clock call.
#pragma once
#include <string>
#include <string_view>

namespace kt {

bool openSoundLog(const std::string& path, std::string& error);  // appends
void soundLogLine(std::string_view line);                        // no-op when closed
void flushSoundLog();
void closeSoundLog();

}  // namespace kt
