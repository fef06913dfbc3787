// The browser backend (emscripten): the page's canvas shows the framebuffer,
// the page's key events fill the DOS-style key buffer and its pointer events
// go between them, the program clock
// runs in real time, and the speaker's samples go to the page's WebAudio.
// Blocking calls yield to the browser through Asyncify, so the page stays
// responsive while a program waits.
#include "platform/backends/browser/browser_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/browser/browser_audio.h"
#include "platform/backends/browser/browser_keys.h"
#include "platform/backends/browser/browser_page.h"
#include "platform/backends/shared/dirty_band.h"
#include "platform/backends/shared/key_ring.h"
#include "platform/backends/shared/program_clock.h"
#include "platform/pictures/png_writer.h"
#include "platform/platform.h"
#include "platform/process/lifetime.h"
#include "platform/process/runtime.h"
#include "platform/raster/ega_palette.h"

namespace kt {

namespace {

using page::kWakeOnFrame;
using page::kWakeOnKey;
constexpr double kYieldEveryMs = 100;       // longest stretch without giving the page a turn
constexpr double kFeedEveryMs = 10;         // sound is handed over this often while some waits
constexpr double kSoundReadyPollMs = 2;     // how often the first sound asks whether the page's audio is open
constexpr double kSoundReadyMostMs = 1000;  // and for how long at most

class BrowserBackend final : public Backend {
 public:
  BrowserBackend();
  bool openScreen(std::string& error) override;
  void closeScreen() override;
  void screenChanged() override;
  uint8_t readByte() override;
  InputItem readInput() override;
  bool keyWaiting() override;
  void wait(uint16_t ms, const std::vector<int16_t>& samples) override;
  void shutdown() override;
  bool playsSound() const override { return kt_page_plays_sound() != 0; }
  void documentChanged(const std::string& name, bool unsaved) override {
    kt_page_document(name.c_str(), unsaved ? 1 : 0);
  }
  void screenWords(const std::string& part, const std::string& words) override {
    kt_page_screen_words(part.c_str(), words.data(), static_cast<int>(words.size()));
  }
  void cursorAt(int x, int y) override { kt_page_cursor(x, y); }

  int keysWaiting() const { return keys_.size(); }
  void pointer(const PointerEvent& e) { keys_.pushPointer(e); }

 private:
  static EM_BOOL onKeyDown(int, const EmscriptenKeyboardEvent* e, void* self);
  void showDrawing();
  double sleep(double untilMs, int flags);
  double feedDeadline(double untilMs);

  ProgramClock<double, 1> clock_;  // in page time, ms
  bool dirty_ = false;
  bool wholeScreen_ = true;        // the page shows nothing of the framebuffer yet
  ScreenPixels shown_ = {};        // what the page was last asked to show
  std::vector<DirtyBand> region_;  // what changed since, for this present
  // shown_ in the canvas's RGBA, which the page puts on the canvas as it is.
  std::vector<uint32_t> rgba_ = std::vector<uint32_t>(raster::kWidth * raster::kHeight, 0xFF000000u);
  uint32_t colours_[16] = {};
  BrowserAudio audio_;
  bool lastWasTest_ = false;
  bool drawnSinceTest_ = false;
  double lastYield_ = 0;
  bool soundReady_ = false;  // the first sound no longer waits for the page's audio

  KeyRing keys_;

  bool shutDown_ = false;
};

BrowserBackend* g_browser = nullptr;

BrowserBackend::BrowserBackend() {
  // The keyboard belongs to the page from the start: a program without
  // graphics reads keys as well.
  emscripten_set_keydown_callback("#screen", this, false, onKeyDown);
  lastYield_ = emscripten_get_now();
  for (int i = 0; i < 16; ++i)  // R, G, B, A in memory: wasm is little-endian
    colours_[i] = kEgaPalette[i][0] | kEgaPalette[i][1] << 8 | kEgaPalette[i][2] << 16 | 0xFFu << 24;
}

EM_BOOL BrowserBackend::onKeyDown(int, const EmscriptenKeyboardEvent* e, void* self) {
  browserkeys::KeyEvent ev;
  ev.key = e->key;
  ev.code = e->code;
  ev.shift = e->shiftKey;
  ev.ctrl = e->ctrlKey;
  ev.alt = e->altKey;
  ev.meta = e->metaKey;
  const browserkeys::KeyDown d = browserkeys::keyDown(ev);
  // A combination that the program gives no meaning is the browser's (reload, find, back, ...).
  if (d.combination && !kt_page_keeps_combination(browserkeys::readKeyCode(d.bytes))) return EM_FALSE;
  if (!d.bytes.empty()) {
    static_cast<BrowserBackend*>(self)->keys_.push(d.bytes);
    kt_page_key_arrived();
  }
  return d.keep;
}

bool BrowserBackend::openScreen(std::string&) {
  kt_page_open_screen(&screen().pixels[0][0], rgba_.data());
  dirty_ = wholeScreen_ = true;  // the first blocking call shows the screen
  return true;
}

void BrowserBackend::closeScreen() {
  kt_page_close_screen();
  dirty_ = false;
}

// The page puts the rectangles that changed on the canvas at its next
// animation frame. Their colours are made here, in one pass with the copy.
void BrowserBackend::showDrawing() {
  if (!dirty_) return;
  dirty_ = false;
  const auto& fb = screen().pixels;
  changedRegion(fb, shown_, wholeScreen_, region_);
  if (region_.empty()) return;
  copyChangedRuns(fb, shown_, region_, wholeScreen_, colours_, rgba_.data());
  wholeScreen_ = false;
  static_assert(sizeof(DirtyBand) == 4 * sizeof(int32_t), "the page reads each rectangle as four integers");
  kt_page_present(reinterpret_cast<const int32_t*>(region_.data()), static_cast<int>(region_.size()));
}

// Gives the ms the page held the program still in its pause. The page's
// Stop ends the program, as closing the window does.
double BrowserBackend::sleep(double untilMs, int flags) {
  const double held = kt_page_sleep(untilMs, flags);
  if (held == page::kStopped && !shutDown_) kt::terminate(0);
  lastYield_ = emscripten_get_now();
  audio_.feed();
  return held > 0 ? held : 0;
}

// While sound waits to be handed over, no sleep is longer than a feed.
double BrowserBackend::feedDeadline(double untilMs) {
  return audio_.pending() ? std::min(untilMs, emscripten_get_now() + kFeedEveryMs) : untilMs;
}

void BrowserBackend::screenChanged() {
  dirty_ = true;
  drawnSinceTest_ = true;
  // Drawing that goes on without a pause is shown as it goes, and the page
  // keeps answering.
  if (emscripten_get_now() - lastYield_ >= kYieldEveryMs) {
    showDrawing();
    sleep(INFINITY, kWakeOnFrame);
  }
}

uint8_t BrowserBackend::readByte() {
  for (;;) {
    const InputItem item = readInput();
    if (!item.isPointer) return item.byte;
  }
}

InputItem BrowserBackend::readInput() {
  lastWasTest_ = false;
  showDrawing();
  while (keys_.size() == 0) sleep(feedDeadline(INFINITY), kWakeOnKey);
  return keys_.pop();
}

bool BrowserBackend::keyWaiting() {
  showDrawing();
  if (keys_.size() == 0 && lastWasTest_ && drawnSinceTest_) {
    // A loop that only draws and tests keys runs at the display's rate.
    sleep(feedDeadline(INFINITY), kWakeOnKey | kWakeOnFrame);
  } else if (emscripten_get_now() - lastYield_ >= kYieldEveryMs) {
    sleep(0, 0);
  }
  lastWasTest_ = true;
  drawnSinceTest_ = false;
  return keys_.size() > 0;
}

void BrowserBackend::wait(uint16_t ms, const std::vector<int16_t>& samples) {
  lastWasTest_ = false;
  showDrawing();
  // The page opens its audio when the first sound is due, if it has not
  // yet: the program's clock starts once the sound can be played, so the
  // first note is heard whole. A player that never comes holds it no longer
  // than kSoundReadyMostMs.
  if (!samples.empty() && !soundReady_) {
    const double giveUp = emscripten_get_now() + kSoundReadyMostMs;
    while (!kt_page_sound_ready() && emscripten_get_now() < giveUp) sleep(emscripten_get_now() + kSoundReadyPollMs, 0);
    soundReady_ = true;
  }
  double now = emscripten_get_now();
  const bool restart = clock_.advance(now, ms);
  audio_.take(samples, restart);
  // A pause holds the clock too: the note goes on where it was.
  while (now < clock_.target()) {
    clock_.postpone(sleep(feedDeadline(clock_.target()), 0));
    now = emscripten_get_now();
  }
}

void BrowserBackend::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  showDrawing();
  // The last tone plays out before the page says the program ended.
  const double left = audio_.drain();
  for (double until = emscripten_get_now() + left; emscripten_get_now() < until;) until += sleep(until, 0);
}

void endInPage(int status) {
  std::fflush(stdout);
  std::fflush(stderr);
  ::fsync(STDOUT_FILENO);  // the console's last line without a line end
  // The ended program takes no more keys: F5 reloads the page again.
  emscripten_set_keydown_callback("#screen", nullptr, false, nullptr);
  kt_page_ended(status);
  emscripten_force_exit(status);
  __builtin_unreachable();
}

}  // namespace

std::unique_ptr<Backend> makeBrowserBackend() {
  auto b = std::make_unique<BrowserBackend>();
  g_browser = b.get();
  setTerminateHook(endInPage);
  return b;
}

}  // namespace kt

extern "C" {

EMSCRIPTEN_KEEPALIVE int kt_browser_keys_waiting() { return kt::g_browser ? kt::g_browser->keysWaiting() : 0; }

// A pointer event of the canvas, in screen pixels (the page has mapped and
// clamped them); the page then tells the sleeper, as for a key.
EMSCRIPTEN_KEEPALIVE void kt_browser_pointer(int action, int button, int x, int y) {
  if (!kt::g_browser || action < 0 || action > 2) return;
  kt::PointerEvent e;
  e.action = static_cast<kt::PointerAction>(action);
  e.button = button == 1 ? kt::PointerButton::kSecondary : kt::PointerButton::kPrimary;
  e.x = static_cast<int16_t>(std::clamp(x, 0, raster::kWidth - 1));
  e.y = static_cast<int16_t>(std::clamp(y, 0, raster::kHeight - 1));
  kt::g_browser->pointer(e);
}

// Writes the screen as a PNG where the page can take it for a download.
EMSCRIPTEN_KEEPALIVE int kt_browser_screen_png() {
  std::string error;
  return kt::writeScreenPng(kt::page::kScreenPngPath, &kt::screen().pixels[0][0], error) ? 1 : 0;
}

// Called by the page between the program's sleeps, never from inside one of
// its calls: the work is written to memory, so nothing here sleeps.
EMSCRIPTEN_KEEPALIVE int kt_browser_keep_work() { return kt::keepWork(kt::page::kKeptWorkPath) ? 1 : 0; }
}
