#include <map>
#include <string>

#include "platform/backend.h"
#include "platform/platform.h"

namespace kt {

namespace {

std::map<std::string, std::string, std::less<>>& said() {
  static std::map<std::string, std::string, std::less<>> words;
  return words;
}

}  // namespace

void describeScreen(std::string_view part, std::string_view words) {
  auto& last = said();
  auto it = last.find(part);
  if (it != last.end() && it->second == words) return;
  if (it == last.end()) it = last.emplace(std::string(part), std::string()).first;
  it->second = words;
  backend().screenWords(it->first, it->second);
}

void cursorIsAt(int x, int y) { backend().cursorAt(x, y); }

}  // namespace kt
