// WAV recordings: the header goes in first as a placeholder and is written
// again at the end with the length.
#include "platform/sound_recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/wav_format.h"

namespace kt {

namespace {

WavRecording g_recording;  // the converter's

}  // namespace

// Whatever r still held is abandoned first. open is set only once the placeholder is written, so
// after a failed start addWavSamples and finishWav refuse r.
IoError startWav(WavRecording& r, const std::string& name, bool uninjected) {
  abandonWav(r);
  if (IoError e = uninjected ? createUninjectedRecordFile(name, r.file) : createRecordFile(name, r.file)) return e;
  const std::array<uint8_t, 44> placeholder = wavHeader(0);
  if (IoError e = writeRecord(r.file, placeholder)) return e;
  r.open = true;
  return {};
}

// The first write error stays in r.error and stops all later writes; finishWav then returns it
// instead of committing the file.
bool addWavSamples(WavRecording& r, const std::vector<int16_t>& samples) {
  if (!r.open || r.error) return false;
  if (samples.empty()) return true;
  const std::vector<uint8_t> bytes = wavSampleBytes(samples);
  r.error = writeRecord(r.file, bytes);
  r.dataBytes += bytes.size();
  return !r.error;
}

// Each step runs only if those before it succeeded, so a file with a bad length or header is never
// committed. The error is held in e because abandonWav clears r.
IoError finishWav(WavRecording& r) {
  if (!r.open) return {EBADF, "no sound recording is open"};
  IoError e = r.error;
  // The header stores 36 + dataBytes in 32 bits, which would wrap above this limit.
  if (!e && r.dataBytes > UINT32_MAX - 36) e = {EFBIG, r.file.name + ": too long for a WAV file (4 GB)"};
  if (!e) {
    const std::array<uint8_t, 44> header = wavHeader(static_cast<uint32_t>(r.dataBytes));
    // Writes at offset 0, over the placeholder of the same 44 bytes.
    if (::pwrite(r.file.fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
      e = {errno, r.file.name + ": " + std::strerror(errno)};
  }
  if (!e) e = commitRecordFile(r.file);
  abandonWav(r);
  return e;
}

void abandonWav(WavRecording& r) {
  if (r.open) abandonRecordFile(r.file);
  r = WavRecording{};
}

bool soundRecordingOpen() { return g_recording.open; }

// The result is dropped here; a failure remains readable through soundRecordingError until the
// recording is finished or abandoned.
void recordSamples(const std::vector<int16_t>& samples) { addWavSamples(g_recording, samples); }

IoError startSoundRecording(const std::string& name) { return startWav(g_recording, name); }

IoError soundRecordingError() { return g_recording.error; }

IoError finishSoundRecording() { return finishWav(g_recording); }

void abandonSoundRecording() { abandonWav(g_recording); }

}  // namespace kt
