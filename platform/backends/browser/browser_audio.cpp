/*
 * Passes the speaker's samples to the page: take queues them, feed hands over what the pacing
 * finds due, and drain sends the rest at once.
 */
#include "platform/backends/browser/browser_audio.h"

#include "platform/backends/browser/browser_page.h"
#include "platform/sound/sample_rate.h"

namespace kt {

BrowserAudio::BrowserAudio() : pacing_(kSampleRate) {}

void BrowserAudio::take(const std::vector<int16_t>& samples, bool restart) {
  if (samples.empty()) return;
  kt_page_sound_log(samples.data(), static_cast<int>(samples.size()));
  // Held in a member because feed may find nothing due yet; the mark then goes with the next
  // samples handed over.
  if (restart) restartNext_ = true;
  pacing_.take(samples);
  feed();
}

void BrowserAudio::feed() {
  if (!pending()) return;
  const size_t n = pacing_.due(static_cast<size_t>(kt_page_sound_queued()));
  if (n == 0) return;
  kt_page_sound(pacing_.front(), static_cast<int>(n), restartNext_ ? 1 : 0);
  restartNext_ = false;
  pacing_.consume(n);
}

double BrowserAudio::drain() {
  if (pending()) kt_page_sound(pacing_.front(), static_cast<int>(pacing_.pending()), restartNext_ ? 1 : 0);
  pacing_.clear();
  return kt_page_sound_left_ms();
}

}  // namespace kt
