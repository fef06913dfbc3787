#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "platform/process/lifetime.h"
#include "platform/text/shown_text.h"

namespace kt {

void consoleWrite(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);  // shown at once, before a long melody starts
}

// The terminal is left as it is: there is no text screen of our own to clear.
void clearTextScreen() { std::fflush(stdout); }

void errorLine(std::string_view text) {
  const std::string line = oneLineText(text);
  std::fprintf(stderr, "%s: %s\n", programName(), line.c_str());
}

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

IoError writeStandardOutput(std::span<const uint8_t> bytes) {
  std::fflush(stdout);  // after whatever consoleWrite wrote
  const uint8_t* data = bytes.data();
  for (size_t left = bytes.size(); left > 0;) {
    const ssize_t n = ::write(STDOUT_FILENO, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {errno, std::string("standard output: ") + std::strerror(errno)};
    data += n;
    left -= static_cast<size_t>(n);
  }
  return {};
}

}  // namespace kt
