/*
 * Keeps copies of the arguments after the program's name, for lookup by number from 1.
 */
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/process/runtime.h"

namespace kt {

namespace {
std::vector<std::string> g_args;  // without the program itself
}

void setCommandLine(int argc, char** argv) {
  g_args.clear();
  for (int i = 1; i < argc; ++i) g_args.emplace_back(argv[i]);
}

int paramCount() { return static_cast<int>(g_args.size()); }

std::string paramStr(int i) {
  // With two arguments, 0 and 3 both give an empty string.
  if (i < 1 || i > paramCount()) return "";
  return g_args[static_cast<size_t>(i - 1)];
}

}  // namespace kt
