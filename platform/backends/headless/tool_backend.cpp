/*
 * Serves programs that have no window: opening a screen is refused, no key is ever waiting, and a
 * wait only hands its samples to the sound recording.
 */
#include "platform/backends/headless/tool_backend.h"

#include "platform/platform.h"
#include "platform/sound/sound_recording.h"

namespace kt {

namespace {

class ToolBackend final : public Backend {
 public:
  bool openScreen(std::string& error) override {
    error = "this program has no screen";
    return false;
  }
  void closeScreen() override {}
  void screenChanged() override {}
  uint8_t readByte() override {
    errorLine("this program reads no keys");
    // Must not return, since there is no byte to give back.
    endFromBackend(2);
  }
  bool keyWaiting() override { return false; }
  void wait(uint16_t, const std::vector<int16_t>& samples) override { recordSamples(samples); }
  void shutdown() override { abandonSoundRecording(); }
  // Samples are wanted only while a recording is open.
  bool playsSound() const override { return soundRecordingOpen(); }
};

}  // namespace

std::unique_ptr<Backend> makeToolBackend() { return std::make_unique<ToolBackend>(); }

}  // namespace kt
