// The window's title: the program's name, and for a few seconds after it a
// message, such as where Print Screen put its picture.
#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;

namespace kt {

class WindowTitle {
 public:
  explicit WindowTitle(std::string name) : name_(std::move(name)) {}

  // "name — message" in the title for the next four seconds.
  void show(SDL_Window* window, const std::string& message);
  // The name alone again once the message's time is up.
  void restoreIfDue(SDL_Window* window, int64_t now);
  // When the message goes; -1 while none is shown.
  int64_t until() const { return until_; }
  void forget() { until_ = -1; }  // a new window shows the name alone

 private:
  std::string name_;
  int64_t until_ = -1;
};

}  // namespace kt
