#include "platform/backends/headless/headless_backend.h"

#include <cstdio>

#include "platform/pictures/png_writer.h"
#include "platform/platform.h"

namespace kt {

namespace {

uint64_t g_clock = 0;  // virtual ms since start

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(KeyScript script) : script_(std::move(script)) {}

  bool openScreen(std::string&) override { return true; }
  void closeScreen() override {}
  void screenChanged() override {}

  uint8_t readByte() override {
    for (;;) {
      const InputItem item = readInput();
      if (!item.isPointer) return item.byte;
    }
  }

  InputItem readInput() override {
    settle(true);
    KeyItem& item = script_.items[next_];
    base_ = g_clock;
    if (item.kind == KeyItem::Kind::Pointer) {
      ++next_;
      return {true, 0, item.pointer};
    }
    const auto b = static_cast<uint8_t>(item.bytes[byte_++]);
    if (byte_ >= item.bytes.size()) {
      ++next_;
      byte_ = 0;
    }
    return {false, b, {}};
  }

  bool keyWaiting() override {
    if (settle(false)) return true;
    g_clock += 1;
    return false;
  }

  void wait(uint16_t ms, const std::vector<int16_t>&) override { g_clock += ms; }
  void shutdown() override {}
  bool playsSound() const override { return false; }

 private:
  // Works through the head of the script: writes due snapshots, passes
  // elapsed pauses (a blocking read lets the clock run to the end of one),
  // ends the program when nothing is left. True when a byte or a pointer
  // event is available.
  bool settle(bool blocking) {
    while (true) {
      if (next_ >= script_.items.size()) {
        std::fflush(stdout);
        std::fputs("key script ended\n", stderr);
        endFromBackend(3);
      }
      KeyItem& item = script_.items[next_];
      switch (item.kind) {
        case KeyItem::Kind::Bytes:
          if (item.bytes.empty()) {
            ++next_;
            continue;
          }
          return true;
        case KeyItem::Kind::Pointer: return true;
        case KeyItem::Kind::Snap: {
          std::string error;
          if (!writeScreenPng(item.path, &screen().pixels[0][0], error))
            std::fprintf(stderr, "snap:%s: %s\n", item.path.c_str(), error.c_str());
          ++next_;
          continue;
        }
        case KeyItem::Kind::Pause: {
          const uint64_t due = base_ + item.ms;
          if (g_clock < due) {
            if (!blocking) return false;
            g_clock = due;
          }
          base_ = due;  // a following pause counts from here
          ++next_;
          continue;
        }
      }
    }
  }

  KeyScript script_;
  size_t next_ = 0;    // item at the head
  size_t byte_ = 0;    // next byte within a Bytes item
  uint64_t base_ = 0;  // when the last key was taken (or the last pause ended)
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend(KeyScript script) {
  g_clock = 0;
  return std::make_unique<HeadlessBackend>(std::move(script));
}

uint64_t headlessClockMs() { return g_clock; }

}  // namespace kt
