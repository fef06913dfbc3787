// A sound recording: the speaker's samples as a WAV file, written into a
// record file (a temporary beside the name, renamed into place at the end),
// the header last, once the length is known.
#include "platform/sound/sound_recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/sound/wav_format.h"

namespace kt {

namespace {

struct Recording {
  bool open = false;
  RecordWriter file;
  uint64_t dataBytes = 0;
  IoError error;  // the first failure; nothing more is written after it
};

Recording g_recording;

}  // namespace

bool soundRecordingOpen() { return g_recording.open; }

void recordSamples(const std::vector<int16_t>& samples) {
  Recording& r = g_recording;
  if (!r.open || r.error || samples.empty()) return;
  const std::vector<uint8_t> bytes = wavSampleBytes(samples);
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
