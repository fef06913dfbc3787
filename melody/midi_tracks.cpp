/*
 * Turns a track's bytes into channel events, merges several tracks by tick, and converts ticks to
 * time. TrackReader::next moves one cursor through the chunk and sums the deltas into tick; a
 * fault in a helper sets error and comes back as false. TrackMerge holds a reader and one waiting
 * event for each track. Clock works from the gathered tempo events, so mapTempi must run before
 * at.
 */
#include "melody/midi_tracks.h"

#include <algorithm>

#include "melody/midi_file.h"

namespace melody::midi {

bool TrackReader::fail(const std::string& why) {
  error = why;
  return false;
}

bool TrackReader::byte(uint8_t& b) {
  if (at >= chunk.size()) return false;
  b = chunk[at++];
  return true;
}

// A variable-length number: seven bits a byte, at most four bytes.
bool TrackReader::quantity(uint64_t& v, const char* what) {
  v = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t b;
    if (!byte(b)) return fail(std::string(what) + " that runs past the track's end");
    // The top bit only says that another byte follows: 0x81 0x48 gives (1 << 7) | 72 = 200.
    v = (v << 7) | (b & 0x7Fu);
    if ((b & 0x80) == 0) return true;
  }
  return fail(std::string(what) + " written in more than 4 bytes, longer than a MIDI number can be");
}

bool TrackReader::passMeta(std::vector<Tempo>* tempi) {
  uint8_t type;
  uint64_t length;
  if (!byte(type)) return fail("a meta event that runs past the track's end");
  if (!quantity(length, "a meta event's length")) return false;
  // at never passes the chunk's size, so this subtraction can't wrap, whatever length the file
  // gives.
  if (length > chunk.size() - at) return fail("a meta event that runs past the track's end");
  const size_t data = at;
  at += length;
  if (type == 0x2F) {
    // Bytes after End of Track are not read: the loop in next stops here, with error left empty.
    ended = true;
    return true;
  }
  if (type != 0x51) return true;
  if (length < 3) return fail("a tempo event of " + std::to_string(length) + " bytes");
  const uint32_t tempo = (uint32_t{chunk[data]} << 16) | (uint32_t{chunk[data + 1]} << 8) | chunk[data + 2];
  if (tempo == 0) return fail("a tempo of 0");
  if (tempi) tempi->push_back({tick, tempo});
  return true;
}

bool TrackReader::channelEvent(uint8_t status, Event& e) {
  uint8_t first;
  // A byte below 0x80 is already data, under the last channel status: after 90 3C 40, an event of
  // 3E 40 means 90 3E 40.
  if (status < 0x80) {
    if (running == 0) return fail("data with no status before it");
    first = status;
    status = running;
  } else if (!byte(first)) {
    return fail("a channel event that runs past the track's end");
  }
  running = status;
  uint8_t second = 0;
  const uint8_t kind = status & 0xF0;
  if (kind != 0xC0 && kind != 0xD0 && !byte(second)) return fail("a channel event that runs past the track's end");
  if ((first | second) & 0x80) return fail("a channel event with a status byte in its data");
  e = {tick, status, first, second};
  return true;
}

bool TrackReader::next(Event& e, std::vector<Tempo>* tempi) {
  while (!ended && at < chunk.size()) {
    uint64_t delta;
    if (!quantity(delta, "a time")) return false;
    // Added before the event's kind is known, so the deltas of passed-over events still move the
    // later ones.
    tick += delta;
    uint8_t status;
    if (!byte(status)) return fail("a time with no event after it");
    if (status == 0xFF) {
      if (!passMeta(tempi)) return false;
    } else if (status == 0xF0 || status == 0xF7) {
      uint64_t length;
      if (!quantity(length, "a system exclusive event's length")) return false;
      if (length > chunk.size() - at) return fail("a system exclusive event that runs past the track's end");
      at += length;
    } else if (status > 0xF0) {
      return fail("a system message (" + std::to_string(status) + "), which a file can't hold");
    } else {
      return channelEvent(status, e);
    }
  }
  return false;  // no End of Track: the track ends with its last event
}

void TrackMerge::add(std::span<const uint8_t> chunk) {
  readers.emplace_back(chunk);
  waiting.emplace_back();
  // A track without channel events gets no turn but keeps its slot, so that readers and waiting
  // share one index.
  if (readers.back().next(waiting.back(), nullptr)) turns.push({waiting.back().tick, readers.size() - 1});
}

bool TrackMerge::next(Event& e) {
  if (turns.empty()) return false;
  // Pairs compare by tick, then by track, so an earlier track wins a tie. Its event must be copied
  // out before the reader refills the slot.
  const size_t i = turns.top().second;
  turns.pop();
  e = waiting[i];
  if (readers[i].next(waiting[i], nullptr)) turns.push({waiting[i].tick, i});
  return true;
}

void Clock::mapTempi() {
  // In tick order; of one tick, as they came (an earlier track's first), so
  // that the last of them sets the pace.
  std::vector<std::pair<uint64_t, size_t>> order(tempi.size());
  // The index as second key keeps arrival order within a tick, which std::sort alone does not
  // promise.
  for (size_t i = 0; i < tempi.size(); ++i) order[i] = {tempi[i].tick, i};
  std::sort(order.begin(), order.end());
  std::vector<Tempo> sorted(tempi.size());
  for (size_t i = 0; i < order.size(); ++i) sorted[i] = tempi[order[i].second];
  tempi = std::move(sorted);
  unsigned __int128 scaled = 0;
  uint64_t from = 0;
  uint32_t tempo = kMidiMicrosecondsPerQuarter;  // 120 beats a minute until the first tempo event
  scaledAt.clear();
  for (const Tempo& t : tempi) {
    // Left undivided to stay exact: at 480 ticks a quarter, 960 ticks of 500000 microseconds make
    // 480000000, which den(), 480000, turns into 1000 ms.
    scaled += static_cast<unsigned __int128>(t.tick - from) * tempo;
    scaledAt.push_back(scaled);
    from = t.tick;
    tempo = t.microsecondsPerQuarter;
  }
}

unsigned __int128 Clock::at(uint64_t tick) const {
  using Wide = unsigned __int128;
  if (smpte) return Wide(tick) * 1000 * frameDen;
  // The last tempo event at or before the tick sets the pace from there.
  const auto after =
      std::upper_bound(tempi.begin(), tempi.end(), tick, [](uint64_t t, const Tempo& e) { return t < e.tick; });
  if (after == tempi.begin()) return Wide(tick) * kMidiMicrosecondsPerQuarter;
  const size_t i = static_cast<size_t>(after - tempi.begin()) - 1;
  return scaledAt[i] + Wide(tick - tempi[i].tick) * tempi[i].microsecondsPerQuarter;
}

unsigned __int128 Clock::den() const {
  using Wide = unsigned __int128;
  return smpte ? Wide(frameNum) * ticksPerFrame : Wide(division) * 1000;
}

}  // namespace melody::midi
