/*
 * Keeps the window's scale and full-screen flag as two lines of text. Reading is all or nothing: a
 * file that fails one check gives the default state, whose scale 0 means nothing remembered.
 * Writing goes to a second file that then takes the place of the first, and a failure is reported
 * through error.
 */
#include "platform/backends/sdl/window_state.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/state_folder.h"
#include "platform/process/settings.h"

namespace kt {

namespace fs = std::filesystem;

std::string windowStatePath() {
  const std::string state = stateFolder();
  return state.empty() ? "" : state + "/window";
}

WindowState readWindowState(const std::string& path) {
  std::ifstream in(path);
  if (!in) return {};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() > 256) return {};
  // Exactly the two lines that writeWindowState writes; anything else is damage.
  std::istringstream lines(text);
  std::string key, extra;
  int scale = 0, full = -1;
  // Words are read, so line breaks and spacing don't matter, but the order of the keys does.
  if (!(lines >> key) || key != "scale" || !(lines >> scale)) return {};
  if (!(lines >> key) || key != "fullscreen" || !(lines >> full)) return {};
  if (lines >> extra) return {};
  if (scale < 1 || scale > kMaxWindowScale || (full != 0 && full != 1)) return {};
  return {scale, full == 1};
}

bool writeWindowState(const std::string& path, const WindowState& state, std::string& error) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  if (ec) {
    error = ec.message();
    return false;
  }
  // Through a new file and a rename, so a crash leaves the old file or the new one.
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "scale " << state.scale << "\nfullscreen " << (state.fullScreen ? 1 : 0) << "\n";
    // Pushes the buffered text out now, so that a full disk shows in the check below and not in
    // the destructor, where it would go unnoticed.
    out.flush();
    if (!out) {
      // Taken before the removal, which may change errno.
      error = std::strerror(errno);
      fs::remove(temp, ec);
      return false;
    }
  }
  // The stream is closed by now, and the new file lies in the same folder because a rename can't
  // cross file systems.
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = std::strerror(errno);
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace kt
