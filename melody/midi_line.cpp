#include "melody/midi_line.h"

#include <cmath>

namespace melody::midi {

namespace {

constexpr int kPercussionChannel = 9;  // channel 10, counted from 0
constexpr int64_t kFoldMs = 10;        // bend changes closer than this to the last split are one

bool isNoteOff(const Event& e) {
  const int kind = e.status & 0xF0;
  return kind == 0x80 || (kind == 0x90 && e.data2 == 0);
}

}  // namespace

MidiLine::MidiLine(ImportLine& line, const Clock& c, const ImportOptions& o) : out(line), clock(c), options(o) {}

bool MidiLine::taken(int ch) { return options.channel != 0 ? ch == options.channel - 1 : ch != kPercussionChannel; }

double MidiLine::hzOf(int ch, int key) const {
  const Channel& c = channels[ch];
  return equalTemperedHz(key + options.transpose + (c.bend - 8192) * c.range / 8192.0);
}

void MidiLine::stop(int ch, int key) {
  Voice& v = voice(ch, key);
  if (v.serial != 0) sounding.erase({v.hz, v.serial});
  v = {};
}

void MidiLine::start(int ch, int key, uint64_t tick) {
  stop(ch, key);  // a key struck again: its sounding note ends, the new one begins
  Voice& v = voice(ch, key);
  v = {hzOf(ch, key), ++serial, tick};
  sounding.insert({v.hz, v.serial});
}

// The bend or its range changed: the channel's sounding notes move with it.
void MidiLine::retune(int ch) {
  if (sounding.empty()) return;
  for (int key = 0; key < 128; ++key) {
    Voice& v = voice(ch, key);
    if (v.serial == 0) continue;
    sounding.erase({v.hz, v.serial});
    v.hz = hzOf(ch, key);
    sounding.insert({v.hz, v.serial});
  }
}

void MidiLine::control(Channel& c, int ch, uint8_t number, uint8_t value) {
  if (number == 101) c.rpnMsb = value;
  if (number == 100) c.rpnLsb = value;
  if (c.rpnMsb == 0 && c.rpnLsb == 0 && (number == 6 || number == 38)) {  // RPN 0, the bend range
    c.range = number == 6 ? value + (c.range - std::floor(c.range)) : std::floor(c.range) + value / 100.0;
    retune(ch);
  }
  if (number == 121) {  // reset all controllers: no bend, no RPN chosen
    c.bend = 8192;
    c.rpnMsb = c.rpnLsb = 127;
    retune(ch);
  }
  if ((number == 120 || number == 123) && taken(ch))  // all sound off, all notes off
    for (int key = 0; key < 128; ++key) stop(ch, key);
}

void MidiLine::take(const Event& e, uint64_t tick) {
  const int ch = e.status & 0x0F;
  const int kind = e.status & 0xF0;
  if (kind == 0xE0) {
    channels[ch].bend = e.data1 | (e.data2 << 7);
    retune(ch);
  } else if (kind == 0xB0) {
    control(channels[ch], ch, e.data1, e.data2);
  } else if (isNoteOff(e)) {
    if (taken(ch)) stop(ch, e.data1);
  } else if (kind == 0x90 && !taken(ch)) {
    percussion = percussion || ch == kPercussionChannel;
  } else if (kind == 0x90) {
    anyNote = true;
    start(ch, e.data1, tick);
  }
}

void MidiLine::play(std::vector<Event>& group) {
  const uint64_t tick = group.front().tick;
  // First the ends of notes begun before this tick, so that a key struck
  // again at the tick its note ends (a note-on before that note-off, as
  // sequencers write a repeated note) sounds on.
  for (Event& e : group) {
    const int ch = e.status & 0x0F;
    if (!isNoteOff(e) || !taken(ch)) continue;
    const Voice& v = voice(ch, e.data1);
    if (v.serial == 0 || v.since >= tick) continue;
    stop(ch, e.data1);
    e.status = 0;  // done
  }
  for (const Event& e : group)
    if (e.status != 0) take(e, tick);
}

void MidiLine::show(uint64_t tick) {
  const bool silent = sounding.empty();
  const uint64_t top = silent ? 0 : sounding.rbegin()->second;
  const double topHz = silent ? 0 : sounding.rbegin()->first;
  if (top == shown) {
    if (top == 0 || toneHz(topHz) == toneHz(shownHz)) return;
    // The note in hand was bent: a new record from here, unless the one in
    // hand began less than 10 ms ago, which then takes the new pitch.
    if (out.melodyMs(clock.at(tick)) - shownSinceMs < kFoldMs) {
      shownHz = topHz;
      return;
    }
  }
  out.soundUntil(shown == 0 ? 0 : toneHz(shownHz), clock.at(tick));
  shownSinceMs = out.reachedMs();
  shown = top;
  shownHz = topHz;
}

void MidiLine::end(uint64_t tick) { out.soundUntil(shown == 0 ? 0 : toneHz(shownHz), clock.at(tick)); }

}  // namespace melody::midi
