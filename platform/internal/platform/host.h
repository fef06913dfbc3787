// What the machine under this build of the platform lets it do.
#pragma once

namespace kt {

// Whether programs can be started at all: a page can't start any, so there
// a printer command fails to start (ENOSYS).
constexpr bool canRunCommands() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return true;
#endif
}

}  // namespace kt
