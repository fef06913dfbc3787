// --help and --version, answered before anything else starts: no window, no
// file, whatever the settings say. Only the first argument counts, and only
// exactly these two, so every other argument stays a name.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace kt {

void answerStandardOptions(int argc, char** argv, const char* programName, std::string_view helpText) {
  if (argc < 2) return;
  if (std::strcmp(argv[1], "--help") == 0) {
    std::fwrite(helpText.data(), 1, helpText.size(), stdout);
  } else if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (ktsuite) %s\n", programName, KT_VERSION);
  } else {
    return;
  }
  std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1);
}

}  // namespace kt
