// Writes the 640x480 palette framebuffer as an indexed PNG with the 16 EGA colours.
#pragma once
#include <cstdint>
#include <string>

namespace kt {

bool writeScreenPng(const std::string& path, const uint8_t* pixels /* 640*480 indices */, std::string& error);

}  // namespace kt
