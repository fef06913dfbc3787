// The SDL2 backend: a real window with the framebuffer scaled by a whole
// number, the keyboard as DOS-style key-buffer bytes, the program clock in
// real time, and the speaker's samples on an SDL audio queue.
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/keymap.h"
#include "platform/platform.h"
#include "platform/png_writer.h"
#include "platform/backends/window_audio.h"
#include "platform/backends/window_keys.h"

// Last, for its macros; None would take the key table's Modifier::None.
#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#undef None
#define KT_HAVE_XLIB 1
#endif

namespace kt {

// --- keys ---------------------------------------------------------------------

namespace windowkeys {
namespace {

bool isModifierKey(int32_t key) {
  switch (key) {
    case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LSHIFT: case SDLK_RSHIFT:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI:
    case SDLK_MODE: case SDLK_NUMLOCKCLEAR: case SDLK_CAPSLOCK: case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

struct NamedKey {
  int32_t key;
  const char* name;  // in the key table; nullptr: the key gives nothing
};

constexpr NamedKey kNamedKeys[] = {
    {SDLK_RETURN, "Enter"}, {SDLK_KP_ENTER, "Enter"}, {SDLK_ESCAPE, "Esc"},
    {SDLK_TAB, "Tab"},      {SDLK_BACKSPACE, "Backspace"}, {SDLK_SPACE, "Space"},
    {SDLK_F1, "F1"},   {SDLK_F2, "F2"},   {SDLK_F3, "F3"},   {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},   {SDLK_F6, "F6"},   {SDLK_F7, "F7"},   {SDLK_F8, "F8"},
    {SDLK_F9, "F9"},   {SDLK_F10, "F10"}, {SDLK_F11, "F11"}, {SDLK_F12, "F12"},
    {SDLK_UP, "Up"},     {SDLK_DOWN, "Down"}, {SDLK_LEFT, "Left"},   {SDLK_RIGHT, "Right"},
    {SDLK_HOME, "Home"}, {SDLK_END, "End"},   {SDLK_PAGEUP, "PgUp"}, {SDLK_PAGEDOWN, "PgDn"},
    {SDLK_INSERT, "Ins"}, {SDLK_DELETE, "Del"},
};

// The keypad as cursor keys: with Num Lock off, or with it on and Shift held.
constexpr NamedKey kKeypad[] = {
    {SDLK_KP_7, "Home"}, {SDLK_KP_8, "Up"},    {SDLK_KP_9, "PgUp"},
    {SDLK_KP_4, "Left"}, {SDLK_KP_5, nullptr}, {SDLK_KP_6, "Right"},
    {SDLK_KP_1, "End"},  {SDLK_KP_2, "Down"},  {SDLK_KP_3, "PgDn"},
    {SDLK_KP_0, "Ins"},  {SDLK_KP_PERIOD, "Del"},
};

// The key-table name of an ordinary key. Letters follow the layout; the
// digit row is taken by position, so that Alt+1 works on layouts whose
// digit keys carry other characters.
std::string ordinaryName(int32_t key, int scancode) {
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0)
    return std::string(1, scancode == SDL_SCANCODE_0 ? '0' : static_cast<char>('1' + scancode - SDL_SCANCODE_1));
  if (key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(key - 'a' + 'A'));
  if (key > ' ' && key < 127) return std::string(1, static_cast<char>(key));
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return std::string(1, static_cast<char>('A' + scancode - SDL_SCANCODE_A));
  return {};
}

bool isControlByte(int code) { return code >= 0 && code < kExtended && (code < 32 || code == 127); }

}  // namespace

KeyDown keyDown(int32_t sdlKey, int sdlScancode, uint16_t sdlMod) {
  if (isModifierKey(sdlKey)) return {};
  if (sdlMod & KMOD_GUI) return {kNone, true};  // desktop shortcuts, not keys of a PC keyboard
  const bool alt = sdlMod & KMOD_ALT, ctrl = sdlMod & KMOD_CTRL, shift = sdlMod & KMOD_SHIFT;

  std::string name;
  bool keypadCursor = false;
  for (const NamedKey& k : kKeypad) {
    if (k.key != sdlKey) continue;
    if (((sdlMod & KMOD_NUM) != 0) != shift) return {kNone, alt || ctrl};  // a digit, by text input
    keypadCursor = true;
    if (k.name) name = k.name;
    break;
  }
  if (!keypadCursor) {
    for (const NamedKey& k : kNamedKeys)
      if (k.key == sdlKey) name = k.name;
    if (name.empty()) name = ordinaryName(sdlKey, sdlScancode);
  }
  const KeyEntry* entry = name.empty() ? nullptr : findKey(name);
  if (!entry) return {kNone, alt || ctrl || keypadCursor};

  // The BIOS gives Alt precedence over Ctrl over Shift; on the keypad Shift
  // only inverts Num Lock.
  const Modifier m = alt ? Modifier::Alt : ctrl ? Modifier::Ctrl
                   : (shift && !keypadCursor) ? Modifier::Shift : Modifier::None;
  const int code = keyCode(*entry, m);
  if (alt || ctrl || keypadCursor || code >= kExtended || isControlByte(code)) return {code, true};
  return {kNone, false};  // a printable character: text input brings it, in the layout's form
}

std::string textBytes(const char* utf8, uint16_t sdlMod) {
  std::string out;
  if (!utf8 || (sdlMod & (KMOD_ALT | KMOD_GUI))) return out;
  const std::string_view text(utf8);
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c;
    if (!decodeUtf8(text, pos, c)) {
      ++pos;
      continue;
    }
    // Control bytes come from key-downs, never from text.
    const int byte = cp437FromUnicode(c);
    if (byte >= 32 && byte != 127) out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace windowkeys

// --- the backend ------------------------------------------------------------------

namespace {

int64_t nowNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

constexpr int64_t kMs = 1'000'000;
constexpr int64_t kClockSlack = 50 * kMs;  // a wait this late behind the clock restarts it
constexpr int kKeyBufferSize = 256;

#ifdef KT_HAVE_XLIB
// SDL 2.26 ends its wait for events by sending the window a client message
// over a second X connection. When the key that ends the program came in
// during such a wait, the message can reach the server after the window has
// been destroyed; the server's BadWindow answer comes up when SDL closes that
// connection, and Xlib's default handler then ends the program with status 1
// (or a crash in the exit handlers) instead of the program's own status.
// That one error is harmless and swallowed; all others go on as before.
using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
XErrorHandlerFn g_previousXErrorHandler = nullptr;

int passOverLateWakeup(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  return g_previousXErrorHandler ? g_previousXErrorHandler(display, e) : 0;
}

// A lost connection to the X server (it ended, or the session did) ends the
// program with status 1 at once. Xlib's own answer, exit() from inside the
// failed call, ran the program's exit handlers into SDL_Quit, which spun on
// the dead connection for good.
bool g_displayLost = false;
const char* g_displayUser = "ktsuite";

[[noreturn]] int displayLost(Display*) {
  g_displayLost = true;
  std::fprintf(stderr, "%s: the connection to the display was lost\n", g_displayUser);
  kt::terminate(1);
}

// Before SDL's video starts, so that SDL's own handler, which passes on to
// the one it found, passes on to this one, and puts it back when it ends.
void guardXErrors(const char* programName) {
  static bool guarded = false;
  if (guarded) return;
  guarded = true;
  g_displayUser = programName;
  void* x11 = SDL_LoadObject("libX11.so.6");  // the one SDL loads itself; kept loaded
  if (!x11) return;
  using SetHandler = XErrorHandlerFn (*)(XErrorHandlerFn);
  if (auto set = reinterpret_cast<SetHandler>(SDL_LoadFunction(x11, "XSetErrorHandler")))
    g_previousXErrorHandler = set(passOverLateWakeup);
  using IOHandlerFn = int (*)(Display*);
  using SetIOHandler = IOHandlerFn (*)(IOHandlerFn);
  if (auto set = reinterpret_cast<SetIOHandler>(SDL_LoadFunction(x11, "XSetIOErrorHandler"))) set(displayLost);
}
#else
constexpr bool g_displayLost = false;
void guardXErrors(const char*) {}
#endif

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

class WindowBackend final : public Backend {
 public:
  explicit WindowBackend(const char* programName)
      : name_(programName && *programName ? programName : "ktsuite"), audio_(name_) {}
  ~WindowBackend() override { shutdown(); }

  bool openScreen(std::string& error) override;
  void closeScreen() override;
  void screenChanged() override;
  uint8_t readByte() override;
  bool keyWaiting() override;
  void wait(uint16_t ms, const std::vector<int16_t>& samples) override;
  void shutdown() override;
  bool playsSound() const override { return audio_.wanted(); }

 private:
  // Frames of the display: presents happen at most once in each.
  int64_t frameIndex(int64_t t) const { return (t - frameOrigin_) / frameNs_; }
  int64_t nextFrameStart(int64_t t) const { return frameOrigin_ + (frameIndex(t) + 1) * frameNs_; }

  void pumpEvents();
  void handleEvent(const SDL_Event& e);
  void onKeyDown(const SDL_KeyboardEvent& key);
  void sleepUntil(int64_t deadline);
  [[noreturn]] void windowClosed();

  void presentIfDue(int64_t now);
  void present();
  void toggleFullScreen();
  void saveScreenPicture();

  void pushBytes(const std::string& bytes);
  uint8_t popByte();

  std::string name_;

  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // the window surface the colours were mapped for
  int surfaceW_ = 0, surfaceH_ = 0;
  uint32_t colors_[16] = {};
  std::vector<uint32_t> row_;  // one scaled row in the surface's pixel format
  uint8_t shown_[raster::kHeight][raster::kWidth] = {};  // what the window shows
  bool fullRedraw_ = true;
  bool dirty_ = false;          // drawn on since the last present
  int64_t drawStart_ = -1;      // when the drawing not yet presented began
  int64_t frameNs_ = 1'000'000'000 / 60;
  int64_t frameOrigin_ = 0;
  int64_t lastPresentFrame_ = -1;

  // The key test waits for a frame when a busy loop only draws and tests.
  bool lastWasTest_ = false;
  bool drawnSinceTest_ = false;

  uint8_t keys_[kKeyBufferSize] = {};
  int keyHead_ = 0, keyCount_ = 0;
  bool dropNextText_ = false;  // the text input of the key-down just taken

  int64_t clockTarget_ = 0;  // where the program clock stands, in real time
  bool clockRunning_ = false;

  WindowAudio audio_;

  bool closedByUser_ = false;
  bool shutDown_ = false;
};

bool WindowBackend::openScreen(std::string& error) {
  if (window_) return true;
  // Under Xvfb and on plain X servers the accelerated path costs ten times
  // more per present than the window surface.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // Ctrl+C in the terminal still ends the program
  // An editor waiting for a key is no game: let the desktop compose and
  // the screen saver run.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  guardXErrors(name_.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !driverChosenByUser(driver)) {
    const std::string reason = SDL_GetError();
    error = std::string("no display: SDL found none and fell back to its \"") + driver + "\" video driver";
    const auto unset = [](const char* v) { return !std::getenv(v) || !*std::getenv(v); };
    if (unset("DISPLAY") && unset("WAYLAND_DISPLAY")) error += " (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    else if (!reason.empty()) error += " (" + reason + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }

  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 2 * raster::kWidth && usable.h >= 2 * raster::kHeight)
    scale = 2;
  window_ = SDL_CreateWindow(name_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, scale * raster::kWidth,
                             scale * raster::kHeight, SDL_WINDOW_RESIZABLE);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_SetWindowMinimumSize(window_, raster::kWidth, raster::kHeight);
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    frameNs_ = 1'000'000'000 / mode.refresh_rate;
  SDL_StartTextInput();
  audio_.connect();

  frameOrigin_ = nowNs();
  lastPresentFrame_ = -1;
  surface_ = nullptr;
  fullRedraw_ = true;
  dirty_ = true;  // the first blocking call shows the screen
  drawStart_ = -1;
  keyHead_ = keyCount_ = 0;
  return true;
}

void WindowBackend::closeScreen() {
  if (!window_) return;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  surface_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  dirty_ = false;
  keyHead_ = keyCount_ = 0;
}

// --- presenting ---------------------------------------------------------------------

void WindowBackend::screenChanged() {
  drawnSinceTest_ = true;
  dirty_ = true;
  if (!window_) return;
  const int64_t now = nowNs();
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
  if (!window_ || !dirty_) return;
  const int64_t frame = frameIndex(now);
  if (frame == lastPresentFrame_) return;
  present();
  lastPresentFrame_ = frame;
}

void WindowBackend::present() {
  dirty_ = false;
  drawStart_ = -1;
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (!s) return;  // minimised, or the surface is being rebuilt; a size event follows
  if (s != surface_ || s->w != surfaceW_ || s->h != surfaceH_) {
    surface_ = s;
    surfaceW_ = s->w;
    surfaceH_ = s->h;
    for (int i = 0; i < 16; ++i) colors_[i] = SDL_MapRGB(s->format, kEgaPalette[i][0], kEgaPalette[i][1], kEgaPalette[i][2]);
    fullRedraw_ = true;
  }

  const auto& fb = screen().pixels;
  int r0 = 0, r1 = raster::kHeight - 1, c0 = 0, c1 = raster::kWidth - 1;
  if (!fullRedraw_) {
    // Only the band that changed, so a moving cursor costs a few rows.
    r0 = -1;
    c0 = raster::kWidth;
    c1 = -1;
    for (int y = 0; y < raster::kHeight; ++y) {
      if (std::memcmp(fb[y], shown_[y], raster::kWidth) == 0) continue;
      if (r0 < 0) r0 = y;
      r1 = y;
      int a = 0, b = raster::kWidth - 1;
      while (fb[y][a] == shown_[y][a]) ++a;
      while (fb[y][b] == shown_[y][b]) --b;
      c0 = std::min(c0, a);
      c1 = std::max(c1, b);
    }
    if (r0 < 0) return;
  }

  const int w = s->w, h = s->h;
  const int scale = std::max(1, std::min(w / raster::kWidth, h / raster::kHeight));
  const int ox = (w - scale * raster::kWidth) / 2, oy = (h - scale * raster::kHeight) / 2;
  const int bpp = s->format->BytesPerPixel;
  const int bandW = (c1 - c0 + 1) * scale;
  row_.resize(static_cast<size_t>(bandW));
  // The visible part of the band's scaled columns (all of it unless the window is smaller than the screen).
  const int dx0 = ox + c0 * scale;
  const int vis0 = std::max(0, -dx0), vis1 = std::min(bandW, w - dx0);

  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  if (fullRedraw_) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
  auto* pixels = static_cast<uint8_t*>(s->pixels);
  for (int y = r0; y <= r1; ++y) {
    uint32_t* out = row_.data();
    for (int x = c0; x <= c1; ++x) {
      const uint32_t c = colors_[fb[y][x] & 15];
      for (int k = 0; k < scale; ++k) *out++ = c;
    }
    if (vis1 <= vis0) continue;
    for (int k = 0; k < scale; ++k) {
      const int dy = oy + y * scale + k;
      if (dy < 0 || dy >= h) continue;
      uint8_t* dst = pixels + static_cast<ptrdiff_t>(dy) * s->pitch + static_cast<ptrdiff_t>(dx0 + vis0) * bpp;
      const uint32_t* src = row_.data() + vis0;
      const int n = vis1 - vis0;
      switch (bpp) {
        case 4: std::memcpy(dst, src, static_cast<size_t>(n) * 4); break;
        case 2: for (int i = 0; i < n; ++i) reinterpret_cast<uint16_t*>(dst)[i] = static_cast<uint16_t>(src[i]); break;
        case 1: for (int i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i]); break;
        default:
          for (int i = 0; i < n; ++i) {
            const uint32_t v = src[i];
            std::memcpy(dst + 3 * i, &v, 3);  // little-endian: the low three bytes
          }
      }
    }
    std::memcpy(shown_[y] + c0, fb[y] + c0, static_cast<size_t>(c1 - c0 + 1));
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);

  if (fullRedraw_) {
    SDL_UpdateWindowSurface(window_);
    fullRedraw_ = false;
  } else {
    SDL_Rect r{dx0 + vis0, oy + r0 * scale, vis1 - vis0, (r1 - r0 + 1) * scale};
    const int top = std::max(0, r.y), bottom = std::min(h, r.y + r.h);
    r.y = top;
    r.h = bottom - top;
    if (r.w > 0 && r.h > 0) SDL_UpdateWindowSurfaceRects(window_, &r, 1);
  }
}

void WindowBackend::toggleFullScreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  fullRedraw_ = dirty_ = true;
}

void WindowBackend::saveScreenPicture() {
  const time_t t = time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // A second picture within the same second gets a number, never the first one's file.
  const std::string base = name_ + "-" + stamp;
  std::string path = base + ".png";
  for (int n = 2; access(path.c_str(), F_OK) == 0 && n <= 999; ++n) path = base + "-" + std::to_string(n) + ".png";
  std::string error;
  if (!writeScreenPng(path, &screen().pixels[0][0], error))
    std::fprintf(stderr, "%s: could not save %s: %s\n", name_.c_str(), path.c_str(), error.c_str());
}

// --- events and keys ---------------------------------------------------------------

void WindowBackend::pumpEvents() {
  if (!window_) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) handleEvent(e);
}

// Sleeps until the deadline; with a window, an event ends the sleep early.
void WindowBackend::sleepUntil(int64_t deadline) {
  const int64_t left = deadline - nowNs();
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
  kt::terminate(0);
}

void WindowBackend::handleEvent(const SDL_Event& e) {
  const bool text = e.type == SDL_TEXTINPUT;
  if (!text && e.type != SDL_KEYDOWN) dropNextText_ = false;
  switch (e.type) {
    case SDL_QUIT:
      windowClosed();
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          windowClosed();
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          fullRedraw_ = dirty_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      onKeyDown(e.key);
      break;
    case SDL_TEXTINPUT:
      if (!dropNextText_) pushBytes(windowkeys::textBytes(e.text.text, static_cast<uint16_t>(SDL_GetModState())));
      dropNextText_ = false;
      break;
    default:
      break;
  }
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
  if (sym == SDLK_PRINTSCREEN) {
    if (!key.repeat) saveScreenPicture();
    dropNextText_ = true;
    return;
  }
  const windowkeys::KeyDown d = windowkeys::keyDown(sym, key.keysym.scancode, mod);
  if (d.code != kNone) pushBytes(keyBytes(d.code));
  dropNextText_ = d.dropText;
}

void WindowBackend::pushBytes(const std::string& bytes) {
  // A full buffer swallows the whole key, as the BIOS does.
  if (bytes.empty() || keyCount_ + static_cast<int>(bytes.size()) > kKeyBufferSize) return;
  for (const char c : bytes) {
    keys_[(keyHead_ + keyCount_) % kKeyBufferSize] = static_cast<uint8_t>(c);
    ++keyCount_;
  }
}

uint8_t WindowBackend::popByte() {
  const uint8_t b = keys_[keyHead_];
  keyHead_ = (keyHead_ + 1) % kKeyBufferSize;
  --keyCount_;
  return b;
}

uint8_t WindowBackend::readByte() {
  lastWasTest_ = false;
  for (;;) {
    pumpEvents();
    const int64_t now = nowNs();
    presentIfDue(now);
    audio_.feed();
    if (keyCount_ > 0) {
      drawStart_ = -1;
      return popByte();
    }
    if (!window_) {
      // The keyboard is the window's: waiting here would never end.
      std::fprintf(stderr, "%s: no keyboard without a window\n", name_.c_str());
      kt::terminate(1);
    }
    int64_t deadline = INT64_MAX;
    if (dirty_) deadline = nextFrameStart(now);
    if (audio_.feeding()) deadline = std::min(deadline, now + kAudioFeedEveryNs);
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
  if (window_ && keyCount_ == 0 && lastWasTest_ && drawnSinceTest_) {
    // A loop that only draws and tests keys runs at the display's rate.
    const int64_t next = nextFrameStart(nowNs());
    while (keyCount_ == 0 && nowNs() < next) sleepUntil(next);
    pumpEvents();
  }
  presentIfDue(nowNs());
  audio_.feed();
  lastWasTest_ = true;
  drawnSinceTest_ = false;
  drawStart_ = -1;
  return keyCount_ > 0;
}

// --- clock and sound ----------------------------------------------------------------

void WindowBackend::wait(uint16_t ms, const std::vector<int16_t>& samples) {
  lastWasTest_ = false;
  audio_.take(samples);
  int64_t now = nowNs();
  // The clock runs on from where the last wait ended, so the time spent
  // between waits does not add up over a melody; after a longer pause
  // (a key wait) it starts again from now.
  if (!clockRunning_ || now - clockTarget_ > kClockSlack) clockTarget_ = now;
  clockRunning_ = true;
  clockTarget_ += ms * kMs;
  for (;;) {
    pumpEvents();
    now = nowNs();
    presentIfDue(now);
    audio_.feed();
    if (now >= clockTarget_) break;
    int64_t deadline = clockTarget_;
    if (window_ && dirty_) deadline = std::min(deadline, nextFrameStart(now));
    if (audio_.feeding()) deadline = std::min(deadline, now + kAudioFeedEveryNs);
    sleepUntil(deadline);
  }
  drawStart_ = -1;
}

void WindowBackend::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  audio_.close(!closedByUser_ && !g_displayLost);
  // Without the display, any call of SDL's video would try the dead connection.
  if (g_displayLost) return;
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  SDL_Quit();
}

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const char* programName) {
  return std::make_unique<WindowBackend>(programName);
}

}  // namespace kt
