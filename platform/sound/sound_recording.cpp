// A sound recording: the speaker's samples as a WAV file, written into a
// record file (a temporary beside the name, renamed into place at the end),
// the header last, once the length is known; or onto standard output, the
// header first, from the length promised.
#include "platform/sound/sound_recording.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/sound/sample_rate.h"
#include "platform/sound/speaker.h"
#include "platform/sound/wav_format.h"

namespace kt {

namespace {

struct Recording {
  bool open = false;
  bool toOutput = false;
  uint64_t promisedBytes = 0;  // of the data, onto standard output
  RecordWriter file;
  uint64_t dataBytes = 0;
  IoError error;  // the first failure; nothing more is written after it
};

Recording g_recording;

constexpr uint64_t kLargestData = UINT32_MAX - 36;  // the RIFF chunk's length counts the header's 36 bytes too

uint64_t dataBytesOf(uint64_t ms) { return ms * (kSampleRate / 1000) * sizeof(int16_t); }

// A length that a WAV file can't hold, refused before anything is written.
IoError tooLong(const std::string& shown, uint64_t ms) {
  const auto clock = [](uint64_t t) {
    const uint64_t s = t / 1000;
    auto two = [](uint64_t v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(s / 3600) + ":" + two(s / 60 % 60) + ":" + two(s % 60);
  };
  const uint64_t most = kLargestData / dataBytesOf(1);
  return {EFBIG, shown + ": " + clock(ms) + " of sound, more than a WAV file holds (4 GB, " + clock(most) + ")"};
}

}  // namespace

bool soundRecordingOpen() { return g_recording.open; }

void recordSamples(const std::vector<int16_t>& samples) {
  Recording& r = g_recording;
  if (!r.open || r.error || samples.empty()) return;
  const std::vector<uint8_t> bytes = wavSampleBytes(samples);
  r.error = r.toOutput ? writeStandardOutput(bytes) : writeRecord(r.file, bytes);
  r.dataBytes += bytes.size();
}

IoError startSoundRecording(const std::string& name, uint64_t lengthMs) {
  abandonSoundRecording();
  speakerState() = SpeakerState{};  // each recording sounds as the player would from its start
  if (dataBytesOf(lengthMs) > kLargestData) return tooLong(shownText(name), lengthMs);
  Recording& r = g_recording;
  if (IoError e = createRecordFile(name, r.file)) return e;
  const std::array<uint8_t, 44> placeholder = wavHeader(0);
  if (IoError e = writeRecord(r.file, placeholder)) return e;
  r.open = true;
  return {};
}

IoError startSoundRecordingToOutput(uint64_t lengthMs) {
  abandonSoundRecording();
  speakerState() = SpeakerState{};
  if (dataBytesOf(lengthMs) > kLargestData) return tooLong("standard output", lengthMs);
  const std::array<uint8_t, 44> header = wavHeader(static_cast<uint32_t>(dataBytesOf(lengthMs)));
  if (IoError e = writeStandardOutput(header)) return e;
  Recording& r = g_recording;
  r.open = r.toOutput = true;
  r.promisedBytes = dataBytesOf(lengthMs);
  return {};
}

IoError finishSoundRecording() {
  Recording& r = g_recording;
  if (!r.open) return {EBADF, "no sound recording is open"};
  IoError e = r.error;
  if (r.toOutput) {
    if (!e && r.dataBytes != r.promisedBytes) e = {EIO, "standard output: the sound is not the length its header says"};
    abandonSoundRecording();
    return e;
  }
  if (!e && r.dataBytes > kLargestData) e = {EFBIG, shownText(r.file.name) + ": too long for a WAV file (4 GB)"};
  if (!e) {
    const std::array<uint8_t, 44> header = wavHeader(static_cast<uint32_t>(r.dataBytes));
    if (::pwrite(r.file.fd, header.data(), header.size(), 0) != static_cast<ssize_t>(header.size()))
      e = {errno, shownText(r.file.name) + ": " + std::strerror(errno)};
  }
  if (!e) e = commitRecordFile(r.file);
  abandonSoundRecording();
  return e;
}

void abandonSoundRecording() {
  Recording& r = g_recording;
  if (r.open && !r.toOutput) abandonRecordFile(r.file);
  r = Recording{};
}

}  // namespace kt
