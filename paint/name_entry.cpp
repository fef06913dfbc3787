#include "paint/name_entry.h"

#include "paint/panels.h"
#include "platform/platform.h"

namespace paint {

namespace {

constexpr size_t kShownColumns = 77;  // of the status line's 78, one for the mark where typing goes

// The prompt and as much of the name's end as the line shows, then the mark.
void showTyping(PaintState& s, const std::string& prompt, const std::string& name) {
  std::string shown = kt::nameOnScreen(name);
  const size_t room = kShownColumns > prompt.size() ? kShownColumns - prompt.size() : 0;
  if (shown.size() > room) shown = shown.substr(shown.size() - room);
  s.statusText = (prompt + shown + "_").substr(0, kMaxText);
  showStatus(s.statusText);
}

}  // namespace

bool typeName(PaintState& s, const std::string& prompt, std::string& name) {
  for (;;) {
    showTyping(s, prompt, name);
    // Bytes as they come: an extended key is 0 and its scan code, which
    // must not type the letter of the same code.
    const uint8_t byte = kt::readKeyByte();
    if (byte == 0) {
      kt::readKeyByte();
      continue;
    }
    if (byte == kt::key::kEnter) return true;
    if (byte == kt::key::kEscape) return false;
    if (byte == kt::key::kBackspace) kt::dropLastOfName(name);
    // A name is a text of 255 characters at most.
    else if (byte >= 32 && byte != 127 && name.size() < kMaxText) kt::appendTypedToName(name, byte);
  }
}

bool askYes(PaintState& s, const std::string& question) {
  s.statusText = question.substr(0, kMaxText);
  showStatus(s.statusText);
  const kt::KeyCode k = kt::readKey();
  return k == 'S' || k == 's';
}

}  // namespace paint
