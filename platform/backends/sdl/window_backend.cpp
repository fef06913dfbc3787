// The SDL2 backend: a real window with the framebuffer scaled by a whole
// number, the keyboard as DOS-style key-buffer bytes and the mouse as pointer
// events between them, the program clock in real time, and the speaker's
// samples on an SDL audio queue.
#include "platform/backends/sdl/window_backend.h"

#include <time.h>
#include <unistd.h>
#include "platform/backends/sdl/sdl_library.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/quiet_stderr.h"
#include "platform/backends/sdl/window_audio.h"
#include "platform/backends/sdl/window_keys.h"
#include "platform/backends/sdl/window_pointer.h"
#include "platform/backends/sdl/window_present.h"
#include "platform/backends/sdl/window_renderer.h"
#include "platform/backends/sdl/window_scale.h"
#include "platform/backends/sdl/window_state.h"
#include "platform/backends/sdl/window_title.h"
#include "platform/backends/sdl/x11_guard.h"
#include "platform/backends/shared/key_ring.h"
#include "platform/backends/shared/keymap.h"
#include "platform/backends/shared/monotonic_clock.h"
#include "platform/backends/shared/program_clock.h"
#include "platform/pictures/print_screen.h"
#include "platform/platform.h"
#include "platform/process/settings.h"

namespace kt {

// --- the backend ------------------------------------------------------------------

namespace {

constexpr int64_t kMs = 1'000'000;

bool driverChosenByUser(const char* driver) {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (!chosen) return false;
  std::string_view list(chosen);
  while (!list.empty()) {
    const size_t comma = list.find(',');
    const std::string_view token = list.substr(0, comma);
    if (token.size() == std::strlen(driver) && strncasecmp(token.data(), driver, token.size()) == 0) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

// Before SDL's video starts: what it should and should not do for an editor.
void setVideoHints() {
  // Under Xvfb and on plain X servers the accelerated path costs ten times
  // more per present than the window surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C in the terminal still ends the program
  // An editor waiting for a key is no game: let the desktop compose and
  // the screen saver run.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

// Starts SDL's video; false with the reason when there is no display. An
// invisible driver (offscreen, dummy) that SDL fell back to is no display;
// one the user asked for is a screen that nobody sees (visible false).
bool startVideo(bool& visible, std::string& error) {
  // The video drivers write their own complaints (no session bus, no
  // runtime directory) while they look for a display; the error below says
  // what failed.
  int videoStarted;
  {
    QuietStderr quiet;
    videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (videoStarted != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  visible = !invisible;
  if (invisible && !driverChosenByUser(driver)) {
    const std::string reason = SDL_GetError();
    error = std::string("no display: SDL found none and fell back to its \"") + driver + "\" video driver";
    const auto unset = [](const char* v) { return !std::getenv(v) || !*std::getenv(v); };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY")) error += " (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    else if (!reason.empty()) error += " (" + reason + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(const char* programName)
      : name_(programName && *programName ? programName : "ktsuite"), title_(name_), audio_(name_) {}
  ~WindowBackend() override { shutdown(); }

  bool openScreen(std::string& error) override;
  void closeScreen() override;
  void screenChanged() override;
  uint8_t readByte() override;
  InputItem readInput() override;
  bool keyWaiting() override;
  void wait(uint16_t ms, const std::vector<int16_t>& samples) override;
  void shutdown() override;
  bool playsSound() const override { return audio_.wanted(); }
  void documentChanged(const std::string& name, bool unsaved) override { title_.setDocument(window_, name, unsaved); }

 private:
  // Frames of the display: presents happen at most once in each.
  int64_t frameIndex(int64_t t) const { return (t - frameOrigin_) / frameNs_; }
  int64_t nextFrameStart(int64_t t) const { return frameOrigin_ + (frameIndex(t) + 1) * frameNs_; }

  bool openWindow(std::string& error);
  int openingScale();
  void startPresenting();

  void pumpEvents();
  void handleEvent(const SDL_Event& e);
  void onKeyDown(const SDL_KeyboardEvent& key);
  void onResized(int w, int h);
  void sleepUntil(int64_t deadline);
  [[noreturn]] void windowClosed();
  void endIfWindowGone();

  void presentIfDue(int64_t now);
  void present();
  void toggleFullScreen();
  bool fullScreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }
  void rememberWindow();

  std::string name_;

  SDL_Window* window_ = nullptr;
  WindowPresenter presenter_;
  WindowTitle title_;
  WindowState remembered_;  // as read at the start
  bool rememberable_ = false;
  int windowedScale_ = 1;  // the scale of the window when last not full screen
  WindowPointer pointer_;
  bool dirty_ = false;      // drawn on since the last present
  int64_t drawStart_ = -1;  // when the drawing not yet presented began
  int64_t frameNs_ = 1'000'000'000 / 60;
  int64_t frameOrigin_ = 0;
  int64_t lastPresentFrame_ = -1;

  // The key test waits for a frame when a busy loop only draws and tests.
  bool lastWasTest_ = false;
  bool drawnSinceTest_ = false;

  KeyRing keys_;
  bool dropNextText_ = false;  // the text input of the key-down just taken

  ProgramClock<int64_t, kMs> clock_;  // in real time

  WindowAudio audio_;

  bool closedByUser_ = false;
  bool shutDown_ = false;
};

bool WindowBackend::openScreen(std::string& error) {
  if (window_) return true;
  setVideoHints();
  guardXErrors(name_.c_str());
  bool visible = false;
  if (!startVideo(visible, error)) return false;
  // Nobody sees an invisible window's size: it is not the one to remember.
  rememberable_ = visible;
  if (!openWindow(error)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_StartTextInput();
  audio_.connect();
  startPresenting();
  return true;
}

// The window opens centred on the first display, at the scale asked for, or
// the one remembered, or else the largest that fits; full screen if it was
// left so. Its frames come at the display's rate.
bool WindowBackend::openWindow(std::string& error) {
  const int scale = openingScale();
  windowedScale_ = scale;
  {
    QuietStderr quiet;
    window_ = SDL_CreateWindow(name_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * raster::kWidth,
                               scale * raster::kHeight, SDL_WINDOW_RESIZABLE | WindowRenderer::windowFlags());
  }
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  watchXWindow(window_);
  SDL_SetWindowMinimumSize(window_, raster::kWidth, raster::kHeight);
  presenter_.setSharp(settings().sharpScaling);
  pointer_.opened(monotonicNs());
  title_.forget();
  title_.refresh(window_);  // a document named before the window opened
  if (settings().windowScale == 0 && remembered_.fullScreen) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    pointer_.show(false);
  }
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    frameNs_ = 1'000'000'000 / mode.refresh_rate;
  return true;
}

int WindowBackend::openingScale() {
  int fits = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) fits = largestFittingScale(usable.w, usable.h);
  remembered_ = readWindowState(windowStatePath());
  if (settings().windowScale > 0) return settings().windowScale;
  if (remembered_.scale > 0) return std::min(remembered_.scale, fits);
  return fits;
}

// The first frame starts now, drawn by the presenter the settings ask for.
void WindowBackend::startPresenting() {
  frameOrigin_ = monotonicNs();
  lastPresentFrame_ = -1;
  presenter_.reset();
  if (WindowRenderer::wanted() && !presenter_.openRenderer(window_))
    std::fprintf(stderr, "%s: the window is drawn without the renderer asked for (%s)\n", name_.c_str(),
                 SDL_GetError());
  dirty_ = true;  // the first blocking call shows the screen
  drawStart_ = -1;
  keys_.clear();
}

void WindowBackend::closeScreen() {
  if (!window_) return;
  rememberWindow();
  pointer_.show(true);
  presenter_.reset();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  watchXWindow(nullptr);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  dirty_ = false;
  keys_.clear();
}

// --- presenting ---------------------------------------------------------------------

void WindowBackend::screenChanged() {
  drawnSinceTest_ = true;
  dirty_ = true;
  if (!window_) return;
  const int64_t now = monotonicNs();
  if (drawStart_ < 0) {
    drawStart_ = now;
    return;
  }
  // Drawing that goes on for longer than a frame is shown as it goes.
  if (now - drawStart_ >= frameNs_ && frameIndex(now) != lastPresentFrame_) {
    pumpEvents();
    presentIfDue(now);
    drawStart_ = now;
    audio_.feed();
  }
}

void WindowBackend::presentIfDue(int64_t now) {
  title_.restoreIfDue(window_, now);
  if (!window_ || !dirty_) return;
  const int64_t frame = frameIndex(now);
  if (frame == lastPresentFrame_) return;
  present();
  lastPresentFrame_ = frame;
}

void WindowBackend::present() {
  dirty_ = false;
  drawStart_ = -1;
  presenter_.present(window_, screen().pixels);
}

void WindowBackend::toggleFullScreen() {
  const bool full = fullScreen();
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  pointer_.show(full);  // until the mouse moves in full screen; back with the window
  presenter_.invalidate();
  dirty_ = true;
}

// Only when something changed, and never for a run whose scale was given
// for that run alone.
void WindowBackend::rememberWindow() {
  if (!rememberable_ || settings().windowScale > 0 || xDisplayLost() || xWindowGone()) return;
  const WindowState now{windowedScale_, fullScreen()};
  if (now == remembered_) return;
  const std::string path = windowStatePath();
  std::string error;
  if (path.empty()) return;
  if (!writeWindowState(path, now, error))
    std::fprintf(stderr, "%s: could not remember the window in %s: %s\n", name_.c_str(), path.c_str(), error.c_str());
  remembered_ = now;
}

// --- events and keys ---------------------------------------------------------------

void WindowBackend::pumpEvents() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
  pointer_.hideIfResting(monotonicNs());
  endIfWindowGone();
}

// Sleeps until the deadline; with a window, an event ends the sleep early.
void WindowBackend::sleepUntil(int64_t deadline) {
  const int64_t left = deadline - monotonicNs();
  if (left <= 0) return;
  if (window_ && left >= kMs) {
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<int64_t>(left / kMs, 1'000'000)))) handleEvent(e);
    return;
  }
  timespec ts{static_cast<time_t>(deadline / 1'000'000'000), static_cast<long>(deadline % 1'000'000'000)};
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr);
}

void WindowBackend::windowClosed() {
  closedByUser_ = true;
  endFromBackend(0);
}

// A window destroyed under the program (a window manager's kill, `xdotool
// windowclose`) ends it as a closed window does, with one line to say so.
void WindowBackend::endIfWindowGone() {
  if (!xWindowGone()) return;
  std::fprintf(stderr, "%s: the window was destroyed from outside the program\n", name_.c_str());
  windowClosed();
}

void WindowBackend::handleEvent(const SDL_Event& e) {
  const bool text = e.type == SDL_TEXTINPUT;
  if (!text && e.type != SDL_KEYDOWN) dropNextText_ = false;
  switch (e.type) {
    case SDL_QUIT: windowClosed();
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: windowClosed();
        case SDL_WINDOWEVENT_SIZE_CHANGED: onResized(e.window.data1, e.window.data2); [[fallthrough]];
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          presenter_.invalidate();
          dirty_ = true;
          break;
        // A destroyed window is first unmapped: whether it is still there
        // is asked at once, or a program waiting for a key would wait on.
        case SDL_WINDOWEVENT_HIDDEN: xWindowThere(); break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      pointer_.typed();
      onKeyDown(e.key);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      PointerEvent p;
      if (pointer_.take(e, window_, presenter_.placement(), monotonicNs(), p)) keys_.pushPointer(p);
      break;
    }
    case SDL_TEXTINPUT:
      if (!dropNextText_) keys_.push(windowkeys::textBytes(e.text.text, static_cast<uint16_t>(SDL_GetModState())));
      dropNextText_ = false;
      break;
    default: break;
  }
  endIfWindowGone();
}

void WindowBackend::onResized(int w, int h) {
  if (!fullScreen()) windowedScale_ = integerScale(w, h);
}

void WindowBackend::onKeyDown(const SDL_KeyboardEvent& key) {
  const int32_t sym = key.keysym.sym;
  const uint16_t mod = key.keysym.mod;
  // The window's own keys never reach the program.
  if (sym == SDLK_F11 || ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
    if (!key.repeat) toggleFullScreen();
    dropNextText_ = true;
    return;
  }
  if (sym == SDLK_PRINTSCREEN || sym == SDLK_F12) {
    if (!key.repeat) title_.show(window_, printScreen(name_));
    dropNextText_ = true;
    return;
  }
  const windowkeys::KeyDown d = windowkeys::keyDown(sym, key.keysym.scancode, mod);
  if (d.code != kNone) keys_.push(keyBytes(d.code));
  dropNextText_ = d.dropText;
}

uint8_t WindowBackend::readByte() {
  for (;;) {
    const InputItem item = readInput();
    if (!item.isPointer) return item.byte;
  }
}

InputItem WindowBackend::readInput() {
  lastWasTest_ = false;
  for (;;) {
    pumpEvents();
    const int64_t now = monotonicNs();
    presentIfDue(now);
    audio_.feed();
    if (keys_.size() > 0) {
      drawStart_ = -1;
      return keys_.pop();
    }
    if (!window_) {
      // The keyboard is the window's: waiting here would never end.
      std::fprintf(stderr, "%s: no keyboard without a window\n", name_.c_str());
      endFromBackend(1);
    }
    int64_t deadline = INT64_MAX;
    if (dirty_) deadline = nextFrameStart(now);
    if (title_.until() >= 0) deadline = std::min(deadline, title_.until());
    if (audio_.feeding()) deadline = std::min(deadline, now + kAudioFeedEveryNs);
    if (pointer_.hideDue() >= 0) deadline = std::min(deadline, pointer_.hideDue());
    if (deadline == INT64_MAX) {
      SDL_Event e;
      if (SDL_WaitEvent(&e)) handleEvent(e);
    } else {
      sleepUntil(deadline);
    }
  }
}

bool WindowBackend::keyWaiting() {
  pumpEvents();
  if (window_ && keys_.size() == 0 && lastWasTest_ && drawnSinceTest_) {
    // A loop that only draws and tests keys runs at the display's rate.
    const int64_t next = nextFrameStart(monotonicNs());
    while (keys_.size() == 0 && monotonicNs() < next) sleepUntil(next);
    pumpEvents();
  }
  presentIfDue(monotonicNs());
  audio_.feed();
  lastWasTest_ = true;
  drawnSinceTest_ = false;
  drawStart_ = -1;
  return keys_.size() > 0;
}

// --- clock and sound ----------------------------------------------------------------

void WindowBackend::wait(uint16_t ms, const std::vector<int16_t>& samples) {
  lastWasTest_ = false;
  audio_.take(samples);
  int64_t now = monotonicNs();
  clock_.advance(now, ms);
  for (;;) {
    pumpEvents();
    now = monotonicNs();
    presentIfDue(now);
    audio_.feed();
    if (now >= clock_.target()) break;
    int64_t deadline = clock_.target();
    if (window_ && dirty_) deadline = std::min(deadline, nextFrameStart(now));
    if (audio_.feeding()) deadline = std::min(deadline, now + kAudioFeedEveryNs);
    sleepUntil(deadline);
  }
  drawStart_ = -1;
}

void WindowBackend::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  audio_.close(!closedByUser_ && !xDisplayLost());
  // Without the display, any call of SDL's video would try the dead connection.
  if (xDisplayLost()) return;
  closeScreen();
  SDL_Quit();
}

}  // namespace

std::unique_ptr<Backend> makeSdlWindowBackend(const char* programName) {
  std::string error;
  if (!sdl::load(error)) {
    errorLine("can't load SDL2 for the window: " + error + " (KT_HEADLESS=1 runs without one)");
    terminate(1);
  }
  return std::make_unique<WindowBackend>(programName);
}

}  // namespace kt
