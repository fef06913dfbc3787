/*
 * Turns a reader's sounds, handed in one after the other with exact end times, into a bounded note
 * list. soundUntil converts each end with melodyMs, then keeps, merges, drops or merely counts the
 * sound. finish comes once, last, because it moves the list out or picks the reason for refusing.
 * parseClock and clockText share none of that state.
 */
#include "melody/import_line.h"

#include <algorithm>
#include <cmath>

namespace melody {

namespace {

constexpr int64_t kLatestMs = int64_t{1} << 62;  // past any melody, and sums of such times don't overflow

// Rounds up: how many notes of at most kLongestMs a sound needs; 0 ms needs none.
int64_t piecesOf(int64_t ms) { return (ms + kLongestMs - 1) / kLongestMs; }

}  // namespace

ImportLine::ImportLine(const ImportOptions& o, ExactCount d)
    : options(o), den(d), startAt(ExactCount(static_cast<uint64_t>(std::max<int64_t>(0, o.startMs))) * d) {}

int64_t ImportLine::melodyMs(ExactCount at) const {
  if (at <= startAt) return 0;
  // Past 2^62 parts of a ms (years of a file's time) the melody has long ended.
  if (at - startAt > ExactCount(kLatestMs)) return kLatestMs;
  const auto from = static_cast<uint64_t>(at - startAt), parts = static_cast<uint64_t>(den);
  // Adding half the divisor rounds halves up in integers: 3 counts at 2 per ms give (3 + 1) / 2 =
  // 2.
  if (options.tempo == 1.0) return static_cast<int64_t>((from + parts / 2) / parts);
  return static_cast<int64_t>(std::round(static_cast<double>(from) / static_cast<double>(parts) / options.tempo));
}

void ImportLine::soundUntil(int32_t hz, ExactCount end) {
  // Lengths are differences of rounded ends, so rounding errors don't pile up: at 2 counts per ms,
  // ends 3 and 6 make 2 ms and 1 ms. An end before the last one gives length 0, not a negative
  // one.
  const int64_t now = std::max(reached, melodyMs(end));
  const int64_t ms = now - reached;
  reached = now;
  endAt = end;
  const bool rest = hz <= 0;
  if (!rest) {
    ++tonesRead;
    if (end <= startAt) ++tonesBefore;
  }
  if (ms == 0 || (rest && options.trim && kept.empty())) return;
  const bool past = pastNotes > 0 || pastRestMs > 0;
  if (rest && !past && !kept.empty() && kept.back().hz == 0) {  // rests that meet are one
    keptNotes += piecesOf(kept.back().ms + ms) - piecesOf(kept.back().ms);
    kept.back().ms += ms;
    return;
  }
  // Tested before the sound's own pieces are added, so the one that crosses the limit is kept
  // whole and keptNotes may pass kNoteSlots.
  if (!past && keptNotes < kNoteSlots) {
    kept.push_back({rest ? 0 : hz, ms});
    keptNotes += piecesOf(ms);
    toneKept = toneKept || !rest;
    return;
  }
  // Past what a melody holds: only counted.
  if (rest) {
    pastRestMs += ms;
    return;
  }
  // A rest past the limit is counted only when a tone ends it, since rests that meet share pieces;
  // finish adds one still open.
  pastNotes += piecesOf(pastRestMs) + piecesOf(ms);
  pastRestMs = 0;
}

void ImportLine::finish(Import& out, const std::string& noNotes) {
  out.sounds.clear();
  out.notesPast = 0;
  out.ok = toneKept;
  if (toneKept) {
    out.sounds = std::move(kept);
    out.notesPast = pastNotes + piecesOf(pastRestMs);
  } else if (tonesRead == 0) {
    out.error = "no notes to keep: " + noNotes;
  } else if (options.startMs > 0 && tonesBefore == tonesRead) {
    out.error = "no notes to keep: none sounds after the start (" + clockText(options.startMs) + ")";
  } else if (pastNotes > 0) {
    out.error = "no notes to keep: the first " + std::to_string(kNoteSlots) + " notes are rests";
  } else {
    out.error = "no notes to keep: none lasts a whole millisecond";
  }
}

int32_t toneHz(double hz) { return static_cast<int32_t>(std::max(1.0, std::min(std::round(hz), 1e9))); }

bool parseClock(const std::string& text, int64_t& ms) {
  int64_t total = 0, field = 0, fraction = 0, scale = 1000;
  int colons = 0, digits = 0;
  bool inFraction = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9' && inFraction) {
      // The scale falls to 100, 10, 1: .25 gives 200 + 50 = 250 ms, and digits past the third are
      // dropped.
      if (scale > 1) fraction += (c - '0') * (scale /= 10);
    } else if (c >= '0' && c <= '9') {
      if ((field = field * 10 + (c - '0')) > (int64_t{1} << 32)) return false;
      ++digits;
    } else if (c == ':' && !inFraction && digits > 0 && colons < 2) {
      total = (total + field) * 60;  // minutes (or hours) before what follows
      field = digits = 0;
      ++colons;
    } else if (c == '.' && !inFraction && digits > 0) {
      inFraction = true;
    } else {
      return false;
    }
    if (colons > 0 && !inFraction && field >= 60) return false;  // seconds after a colon are under 60
  }
  if (digits == 0) return false;
  ms = (total + field) * 1000 + fraction;
  return true;
}

std::string clockText(int64_t ms) {
  const int64_t s = ms / 1000, left = ms % 1000;
  std::string text = std::to_string(s / 60) + ":" + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
  if (left == 0) return text;
  std::string part = std::to_string(left);
  return text + "." + std::string(3 - part.size(), '0') + part;
}

}  // namespace melody
