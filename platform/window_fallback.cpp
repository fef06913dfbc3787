// Stands in for the SDL window backend where it is not built: every attempt
// to open a screen fails, so window mode behaves as on a machine without a
// display, and the program says so.
#include <cstdio>

#include "platform/backend.h"
#include "platform/platform.h"

namespace kt {

namespace {

class NoWindowBackend final : public Backend {
 public:
  bool openScreen(std::string& error) override {
    error = "this build has no window backend (run with KT_HEADLESS=1)";
    return false;
  }
  void closeScreen() override {}
  void screenChanged() override {}
  uint8_t readByte() override {
    std::fputs("no keyboard without a window (run with KT_HEADLESS=1)\n", stderr);
    terminate(1);
  }
  bool keyWaiting() override { return false; }
  void wait(uint16_t, const std::vector<int16_t>&) override {}
  void shutdown() override {}
  bool playsSound() const override { return false; }
};

}  // namespace

std::unique_ptr<Backend> makeWindowBackend(const char*) { return std::make_unique<NoWindowBackend>(); }

}  // namespace kt
