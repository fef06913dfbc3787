// What the machine under this build of the platform lets it do.
#pragma once
#include <sys/stat.h>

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

// Gives the program the umask of a desktop where its C library starts with
// none: emscripten's is 0777, with which every file the programs made (a
// melody, a picture, a recovery file, a converted file) had no permission at
// all, and could be neither opened again nor read by the page.
inline void setUsualUmask() {
#ifdef __EMSCRIPTEN__
  ::umask(022);
#endif
}

}  // namespace kt
