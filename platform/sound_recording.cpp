// A sound recording: the speaker's samples as a WAV file, written into a
// record file (a temporary beside the name, renamed into place at the end),
// the header last, once the length is known.
#include "platform/sound_recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/sample_rate.h"

namespace kt {

namespace {

struct Recording {
  bool open = false;
  RecordWriter file;
  uint64_t dataBytes = 0;
  IoError error;  // the first failure; nothing more is written after it
};

Recording g_recording;

void put(uint8_t* at, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::array<uint8_t, 44> wavHeader(uint32_t dataBytes) {
  std::array<uint8_t, 44> h{};
  std::memcpy(&h[0], "RIFF", 4);
  put(&h[4], 36 + dataBytes, 4);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  put(&h[16], 16, 4);               // the format chunk's size
  put(&h[20], 1, 2);                // PCM
  put(&h[22], 1, 2);                // one channel
  put(&h[24], kSampleRate, 4);      // frames a second
  put(&h[28], kSampleRate * 2, 4);  // bytes a second
  put(&h[32], 2, 2);                // bytes a frame
  put(&h[34], 16, 2);               // bits a sample
  std::memcpy(&h[36], "data", 4);
  put(&h[40], dataBytes, 4);
  return h;
}

bool soundRecordingOpen() { return g_recording.open; }

void recordSamples(const std::vector<int16_t>& samples) {
  Recording& r = g_recording;
  if (!r.open || r.error || samples.empty()) return;
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) put(&bytes[2 * i], static_cast<uint16_t>(samples[i]), 2);
  r.error = writeRecord(r.file, bytes);
  r.dataBytes += bytes.size();
}

IoError startSoundRecording(const std::string& name) {
  abandonSoundRecording();
  Recording& r = g_recording;
  if (IoError e = createRecordFile(name, r.file)) return e;
  const std::array<uint8_t, 44> placeholder = wavHeader(0);
  if (IoError e = writeRecord(r.file, placeholder)) return e;
  r.open = true;
  return {};
}

IoError finishSoundRecording() {
  Recording& r = g_recording;
  if (!r.open) return {EBADF, "no sound recording is open"};
  IoError e = r.error;
  if (!e && r.dataBytes > UINT32_MAX - 36) e = {EFBIG, r.file.name + ": too long for a WAV file (4 GB)"};
  if (!e) {
    const std::array<uint8_t, 44> header = wavHeader(static_cast<uint32_t>(r.dataBytes));
    if (::pwrite(r.file.fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
      e = {errno, r.file.name + ": " + std::strerror(errno)};
  }
  if (!e) e = commitRecordFile(r.file);
  abandonSoundRecording();
  return e;
}

void abandonSoundRecording() {
  Recording& r = g_recording;
  if (r.open) abandonRecordFile(r.file);
  r = Recording{};
}

}  // namespace kt
