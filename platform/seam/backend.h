// The one seam between the machine-independent platform and the machine it
// runs on. Each backend has its own factory in its folder under backends/
// (sdl/, browser/, headless/); start-up chooses one.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/raster/raster.h"

namespace kt {

// One entry of a backend's key buffer: a byte of a key, or a pointer event.
struct InputItem {
  bool isPointer = false;
  uint8_t byte = 0;
  PointerEvent pointer;
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Opens the screen for InitGraph; false with the reason when there is none.
  virtual bool openScreen(std::string& error) = 0;
  virtual void closeScreen() = 0;
  // Called after every drawing operation that may have changed the framebuffer.
  virtual void screenChanged() = 0;
  virtual uint8_t readByte() = 0;  // blocking
  // The next byte or pointer event of the key buffer, blocking. A backend
  // without a pointer gives its bytes.
  virtual InputItem readInput() { return {false, readByte(), {}}; }
  virtual bool keyWaiting() = 0;  // test; leaves the byte
  // The program clock advances by ms; samples is the speaker's rendering of
  // that span (kSampleRate Hz mono), which the backend plays while it waits.
  virtual void wait(uint16_t ms, const std::vector<int16_t>& samples) = 0;
  // Called once when the program ends, before the sound files are closed.
  virtual void shutdown() = 0;
  // False when wait ignores its samples, so that they need not be rendered
  // (they still are when a WAV file is being written).
  virtual bool playsSound() const { return true; }
  // The program's document and whether it has unsaved changes (setDocumentState);
  // called only when either changes.
  virtual void documentChanged(const std::string& /*name*/, bool /*unsaved*/) {}
  // A part of the screen in words, and the cursor's place (describeScreen,
  // cursorIsAt); words come only when they changed.
  virtual void screenWords(const std::string& /*part*/, const std::string& /*words*/) {}
  virtual void cursorAt(int /*x*/, int /*y*/) {}
};

// The one framebuffer that the graphics interface draws on.
raster::State& screen();

Backend& backend();
// Replaces the backend (startPlatform sets it; tests may put their own).
void setBackend(std::unique_ptr<Backend> b);

// Shuts the backend down, once: the step of the program's end that start-up
// hands the lifetime (process/lifetime.h).
void shutdownBackend();

// Ends the program from inside the backend (its window closed or gone, its
// display lost, its key script over): the program's end action runs first,
// as at every end; then the backend shuts itself down here, and the rest of
// the end (terminate) closes the platform without coming back into it.
[[noreturn]] void endFromBackend(int status);

}  // namespace kt
