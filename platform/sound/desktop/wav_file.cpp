#include "platform/sound/wav_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/sound/wav_format.h"

namespace kt {

namespace {

FILE* g_wav = nullptr;
std::string g_path;
uint64_t g_dataBytes = 0;
bool g_failed = false;

void failed(const char* what) {
  if (g_failed) return;
  g_failed = true;  // said once; the program goes on
  std::fprintf(stderr, "KT_SOUND_WAV: %s %s: %s\n", what, g_path.c_str(), std::strerror(errno));
}

}  // namespace

bool openWav(const std::string& path, std::string& error) {
  g_wav = std::fopen(path.c_str(), "wb");
  const std::array<uint8_t, 44> header = wavHeader(0);  // the length comes at the close
  if (!g_wav || std::fwrite(header.data(), 1, header.size(), g_wav) != header.size()) {
    error = "KT_SOUND_WAV: can't write " + path + ": " + std::strerror(errno);
    if (g_wav) std::fclose(g_wav);
    g_wav = nullptr;
    return false;
  }
  g_path = path;
  g_dataBytes = 0;
  g_failed = false;
  return true;
}

bool wavOpen() { return g_wav != nullptr; }

void wavWrite(const std::vector<int16_t>& samples) {
  if (!g_wav || samples.empty()) return;
  const std::vector<uint8_t> bytes = wavSampleBytes(samples);
  if (std::fwrite(bytes.data(), 1, bytes.size(), g_wav) != bytes.size()) failed("write failed:");
  g_dataBytes += bytes.size();
}

void closeWav() {
  if (!g_wav) return;
  // A WAV file counts its data in 32 bits; a longer recording keeps its
  // samples and says the most the header can.
  const uint32_t dataBytes = g_dataBytes > UINT32_MAX - 36 ? UINT32_MAX - 36 : static_cast<uint32_t>(g_dataBytes);
  const std::array<uint8_t, 44> header = wavHeader(dataBytes);
  if (std::fseek(g_wav, 0, SEEK_SET) != 0 || std::fwrite(header.data(), 1, header.size(), g_wav) != header.size())
    failed("can't finish");
  if (std::fclose(g_wav) != 0) failed("can't finish");
  g_wav = nullptr;
}

}  // namespace kt
