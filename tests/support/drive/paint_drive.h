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
// the undo steps within their limits and counted right, the pointer's work
// done before the next input is read.
std::string paintBroken(const paint::PaintState& s);
// "" or how what the platform was last told of the picture (its name, and
// whether it has unsaved changes) differs from the record.
std::string paintDocumentBroken(const paint::PaintState& s, const DocumentState& d);

// Runs paint on a fresh record from feed.next until the program ends or the
// bytes run out; returns its exit status (3 when the bytes ran out).
int drivePaint(Feed& feed, uint64_t seed);

}  // namespace drive
