#include <cstdio>

#include "platform/platform.h"
#include "platform/process/lifetime.h"

namespace kt {

void consoleWrite(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);  // shown at once, before a long melody starts
}

// The terminal is left as it is: there is no text screen of our own to clear.
void clearTextScreen() { std::fflush(stdout); }

void errorLine(std::string_view text) {
  std::fprintf(stderr, "%s: %.*s\n", programName(), static_cast<int>(text.size()), text.data());
}

}  // namespace kt
