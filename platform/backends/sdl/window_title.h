// The window's title: the program's name, then the document it has open
// (marked while it holds unsaved changes), and for a few seconds after them
// a message, such as where Print Screen put its picture.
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
  // The document that follows the name ("paint — *DIBUJO01.PNG" while
  // unsaved); a program that names none keeps the name alone.
  void setDocument(SDL_Window* window, const std::string& document, bool unsaved);
  // A new window, opened under the name alone: the document after it, if
  // there is one (so that a program that names none keeps the title it
  // opened with, as the desktop's tools read it).
  void refresh(SDL_Window* window) {
    if (!document_.empty()) setDocument(window, document_, unsaved_);
  }
  // The title without a message: the name and the document.
  std::string plain() const;
  // The name and the document again once the message's time is up.
  void restoreIfDue(SDL_Window* window, int64_t now);
  // When the message goes; -1 while none is shown.
  int64_t until() const { return until_; }
  void forget() { until_ = -1; }  // a new window shows the name alone

 private:
  std::string name_;
  std::string document_;
  bool unsaved_ = false;
  std::string message_;
  int64_t until_ = -1;
};

}  // namespace kt
