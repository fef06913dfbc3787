#include "platform/files/state_folder.h"

#include <cstdlib>

namespace kt {

std::string stateFolder() {
  // The rules ignore a relative XDG_STATE_HOME.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/ktsuite";
  const char* home = std::getenv("HOME");
  if (!home || !*home) return "";
  return std::string(home) + "/.local/state/ktsuite";
}

}  // namespace kt
