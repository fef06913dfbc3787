#include "platform/pictures/print_screen.h"

#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/pictures/png_writer.h"
#include "platform/seam/backend.h"

namespace kt {

namespace fs = std::filesystem;

namespace {

// Writes the screen as base.png in folder ("" for the current one), or
// base-2.png and on when that exists already. Returns the file's name, or
// "" with the reason.
std::string saveScreenIn(const std::string& folder, const std::string& base, std::string& error) {
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  if (!folder.empty()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
  }
  if (access(dir.c_str(), W_OK) != 0) {
    error = std::strerror(errno);
    return "";
  }
  // A second picture within the same second gets a number, never the first one's file.
  std::string name = base + ".png";
  for (int n = 2; access((dir / name).c_str(), F_OK) == 0 && n <= 999; ++n)
    name = base + "-" + std::to_string(n) + ".png";
  const std::string path = folder.empty() ? name : (dir / name).string();
  if (!writeScreenPng(path, &screen().pixels[0][0], error)) return "";
  return name;
}

// `xdg-user-dir PICTURES`, else ~/Pictures; "" when there is no home.
std::string picturesFolder() {
  const char* homeVar = std::getenv("HOME");
  const std::string home = homeVar && homeVar[0] == '/' ? homeVar : "";
  std::string answer;
  if (FILE* p = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
    char line[4096];
    if (std::fgets(line, sizeof line, p)) answer = line;
    pclose(p);
  }
  while (!answer.empty() && (answer.back() == '\n' || answer.back() == '/')) answer.pop_back();
  // xdg-user-dir answers the home folder itself when no pictures folder is set.
  if (!answer.empty() && answer[0] == '/' && answer != home) return answer;
  return home.empty() ? "" : home + "/Pictures";
}

}  // namespace

std::string printScreen(const std::string& programName) {
  const time_t t = time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::string file = programName + "-" + stamp;
  std::string error;
  std::string saved = saveScreenIn("", file, error);
  if (!saved.empty()) return "picture saved: " + saved;
  // The current folder can't take it (read-only, or gone): the user's pictures folder can.
  const std::string folder = picturesFolder();
  std::string fallbackError;
  if (!folder.empty()) saved = saveScreenIn(folder, file, fallbackError);
  if (!saved.empty()) return "picture saved in " + folder + " (" + error + " here): " + saved;
  std::fprintf(stderr, "%s: could not save the picture: %s%s%s\n", programName.c_str(), error.c_str(),
               folder.empty() ? "" : "; nor in ", folder.empty() ? "" : (folder + ": " + fallbackError).c_str());
  return "picture not saved: " + error;
}

}  // namespace kt
