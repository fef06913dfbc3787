#include "platform/backend.h"

#include <cstdio>

#include "platform/platform.h"

namespace kt {

namespace {
raster::State g_screen;
// Deliberately never destroyed: the atexit finish still needs it after the
// static destructors may have run.
Backend* g_backend = nullptr;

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

raster::State& screen() { return g_screen; }

Backend& backend() {
  if (!g_backend) g_backend = new NoBackend;
  return *g_backend;
}

void setBackend(std::unique_ptr<Backend> b) {
  delete g_backend;
  g_backend = b.release();
}

}  // namespace kt
