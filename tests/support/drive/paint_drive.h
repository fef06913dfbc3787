// The drawing editor driven in-process by key bytes, its invariants checked
// before every key.
#pragma once
#include <cstdint>
#include <string>

#include "paint/paint_state.h"
#include "support/drive/checking_backend.h"

namespace drive {

// "" or what is wrong with the record: the selections within their panels,
// the cursor within the drawing area, the status text within 255 characters,
// the undo steps within their limits and counted right.
std::string paintBroken(const paint::PaintState& s);

// Runs paint on a fresh record from feed.next until the program ends or the
// bytes run out; returns its exit status (3 when the bytes ran out).
int drivePaint(Feed& feed, uint64_t seed);

}  // namespace drive
