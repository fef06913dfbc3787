#include "platform/seam/backend.h"

#include <cstdio>
#include <new>

#include "platform/platform.h"
#include "platform/process/lifetime.h"

namespace kt {

namespace {
// The framebuffer is made when first asked for, so that its 307 KB lie in
// .bss: the defaults of its few other fields would otherwise put it all in
// the binary's .data, and a program that never draws never touches it.
union ScreenStorage {
  constexpr ScreenStorage() {}
  raster::State state;
};
ScreenStorage g_screen;
bool g_screenMade = false;
// Deliberately never destroyed: the atexit finish still needs it after the
// static destructors may have run.
Backend* g_backend = nullptr;
bool g_shutDown = false;  // the backend in place has been shut down

// Until startPlatform has run: no screen, no keys, waits return at once.
class NoBackend final : public Backend {
 public:
  bool openScreen(std::string& error) override {
    error = "the platform was not started";
    return false;
  }
  void closeScreen() override {}
  void screenChanged() override {}
  uint8_t readByte() override {
    std::fputs("key read before startPlatform\n", stderr);
    terminate(2);
  }
  bool keyWaiting() override { return false; }
  void wait(uint16_t, const std::vector<int16_t>&) override {}
  void shutdown() override {}
  bool playsSound() const override { return false; }
};
}  // namespace

raster::State& screen() {
  if (!g_screenMade) {
    new (&g_screen.state) raster::State;
    g_screenMade = true;
  }
  return g_screen.state;
}

Backend& backend() {
  if (!g_backend) g_backend = new NoBackend;
  return *g_backend;
}

void setBackend(std::unique_ptr<Backend> b) {
  delete g_backend;
  g_backend = b.release();
  g_shutDown = false;
}

void shutdownBackend() {
  if (g_shutDown) return;
  g_shutDown = true;
  backend().shutdown();
}

void endFromBackend(int status) {
  runEndAction();
  shutdownBackend();
  terminate(status);
}

}  // namespace kt
