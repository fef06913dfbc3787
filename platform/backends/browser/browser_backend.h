// The browser backend (emscripten): the page is the window. It takes the
// page's keys from the start, so a program without graphics reads keys as
// well, and it ends the program by telling the page first.
#pragma once
#include <memory>

#include "platform/seam/backend.h"

namespace kt {

std::unique_ptr<Backend> makeBrowserBackend();

}  // namespace kt
