// The SDL2 window backend. It opens the window only at openScreen and the
// audio device only when the first samples come, so a program without
// graphics (the player) gets sound without a window.
#pragma once
#include <memory>

#include "platform/seam/backend.h"

namespace kt {

// programName titles the window and names Print Screen's pictures.
std::unique_ptr<Backend> makeSdlWindowBackend(const char* programName);

}  // namespace kt
