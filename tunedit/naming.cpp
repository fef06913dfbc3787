#include "tunedit/naming.h"

#include "platform/platform.h"

namespace tunedit {

namespace {

// How often newFileName draws again while the drawn name is taken.
constexpr int kNameRedraws = 100;
constexpr uint32_t kNameNumbers = 9999;  // KT0.SND .. KT9998.SND

}  // namespace

std::string cutText(std::string text) {
  if (text.size() > kMaxText) text.resize(kMaxText);
  return text;
}

void newFileName(melody::Melody& m) {
  kt::randomize();
  std::string name;
  // A drawn name that is already taken would be replaced by the first save
  // of the new melody, so draw again a bounded number of times.
  for (int draw = 0; draw <= kNameRedraws; ++draw) {
    name = "KT" + std::to_string(kt::randomBelow(kNameNumbers)) + ".SND";
    if (!kt::fileExists(name)) break;
  }
  m.fileName = cutText(name);
}

}  // namespace tunedit
