// The screen's pictures (Print Screen, a key script's snap, the page's
// download): the 640x480 palette framebuffer as an indexed PNG with the 16
// EGA colours.
#pragma once
#include <cstdint>
#include <string>

namespace kt {

// The PNG's bytes; false with the reason (out of memory, say).
bool encodeScreenPng(const uint8_t* pixels /* 640*480 indices */, std::string& png, std::string& error);

// The PNG as the file path; false with the reason (the system's words) when
// it could not be written. On the desktop (desktop/screen_file.cpp) through
// the record files' atomic writer, which the faults that KT_FAULT injects
// into the programs' own files pass over; in the page (browser/) in place.
bool writeScreenPng(const std::string& path, const uint8_t* pixels /* 640*480 indices */, std::string& error);

}  // namespace kt
