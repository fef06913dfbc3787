// The events of a Standard MIDI File's tracks, read where they lie in the
// file's bytes: one track from its start to its end, or several merged in
// time order, without a copy of their events; and the time of their ticks.
#pragma once
#include <cstdint>
#include <queue>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace melody::midi {

// One channel event, with the tick of the track it stands in.
struct Event {
  uint64_t tick;
  uint8_t status;  // 0x80..0xEF
  uint8_t data1;
  uint8_t data2;
};

struct Tempo {
  uint64_t tick;
  uint32_t microsecondsPerQuarter;
};

// Reads one MTrk chunk's events in order; meta events and system exclusive
// ones are passed over (the tempo events handed out on request), and keep
// the running status, as players take it.
struct TrackReader {
  explicit TrackReader(std::span<const uint8_t> bytes) : chunk(bytes) {}

  std::span<const uint8_t> chunk;
  size_t at = 0;
  uint64_t tick = 0;  // of the last event; at the end, the track's end
  uint8_t running = 0;
  bool ended = false;  // its End of Track was read
  std::string error;   // what is wrong with the track, once next failed for it

  // The next channel event; false at the end of the track, or at a fault
  // (error then says it). Tempo events go to tempi when it is given.
  bool next(Event& e, std::vector<Tempo>* tempi);

 private:
  bool fail(const std::string& why);
  bool byte(uint8_t& b);
  bool quantity(uint64_t& v, const char* what);
  bool passMeta(std::vector<Tempo>* tempi);
  bool channelEvent(uint8_t status, Event& e);
};

// The channel events of several tracks in time order; of one tick, an
// earlier track's first, each track's in its own order. The tracks were
// read whole without a fault first.
struct TrackMerge {
  void add(std::span<const uint8_t> chunk);
  bool next(Event& e);

 private:
  using Turn = std::pair<uint64_t, size_t>;  // the tick of a track's next event, and the track
  std::vector<TrackReader> readers;
  std::vector<Event> waiting;  // each track's next event
  std::priority_queue<Turn, std::vector<Turn>, std::greater<Turn>> turns;
};

// The time of a tick, exactly: by the tempo map, or by SMPTE frames.
struct Clock {
  // Metrical time: ticks per quarter and the tempo map (microseconds per
  // quarter from each tick on).
  uint32_t division = 0;
  std::vector<Tempo> tempi;
  // SMPTE time: seconds = ticks * frameDen / (frameNum * ticksPerFrame).
  bool smpte = false;
  uint32_t frameNum = 0, frameDen = 1, ticksPerFrame = 0;

  // Puts the tempo events in order, for at; once they are all in.
  void mapTempi();
  // The time of a tick in parts of a millisecond, of which den() make one.
  unsigned __int128 at(uint64_t tick) const;
  unsigned __int128 den() const;

 private:
  std::vector<unsigned __int128> scaledAt;  // microseconds times the division, at each tempo event
};

}  // namespace melody::midi
