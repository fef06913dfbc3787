#include "tunedit/naming.h"

#include "platform/platform.h"

namespace tunedit {

namespace {

// How often newFileName draws again while the drawn name is taken.
constexpr int kNameRedraws = 100;
constexpr uint32_t kNameNumbers = 9999;  // KT0.SND .. KT9998.SND

std::string numberedName(uint32_t n) { return "KT" + std::to_string(n) + ".SND"; }

// A drawn name that is already taken would be replaced by the first save
// of the new melody, so draw again a bounded number of times.
std::string drawnName() {
  kt::randomize();
  std::string name;
  for (int draw = 0; draw <= kNameRedraws; ++draw) {
    name = numberedName(kt::randomBelow(kNameNumbers));
    if (!kt::fileExists(name)) break;
  }
  return name;
}

}  // namespace

std::string cutText(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

void newFileName(melody::Melody& m) { m.fileName = cutText(drawnName()); }

bool freeFileName(std::string& name) {
  std::string free = drawnName();
  for (uint32_t n = 0; kt::fileExists(free); ++n) {
    if (n == kNameNumbers) return false;
    free = numberedName(n);
  }
  name = free;
  return true;
}

std::string shownName(const std::string& fileName) { return kt::nameOnScreen(fileName); }

}  // namespace tunedit
