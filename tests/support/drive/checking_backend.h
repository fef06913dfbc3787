// Drives an editor in-process from a stream of key bytes. A headless backend
// hands the bytes over one by one and, before each key, runs the caller's
// check of the program's state; when the bytes run out it ends the program.
// The end of the program is thrown out of it, so the caller gets control back
// and the next run starts again from fresh records.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace drive {

struct Feed {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t next = 0;                   // the next byte to hand over
  unsigned patience = 0;             // a test for a waiting key answers "none" this often after each key
  uint64_t waitBudget = UINT64_MAX;  // and no more often than this in all, to bound the work
  uint64_t keys = 0;                 // keys handed over; an extended key counts once
  // With pointers, the byte 255 that begins a key begins a pointer event
  // instead (pointerBytes), made of the 5 bytes after it; one that the
  // feed's end cuts short is no event.
  bool pointers = false;
};

// A pointer event as the feed gives it: the byte 255, then the action (its
// value mod 3: press, move, release) with the button (secondary when the
// value / 3 is odd), then x and y, each two bytes least significant first,
// taken mod 640 and mod 480.
constexpr uint8_t kPointerByte = 255;
std::string pointerBytes(int action, bool secondary, int x, int y);

// "" when everything holds, otherwise what is wrong.
using Check = std::function<std::string()>;

// What a check found, and where in the feed.
struct Broken {
  std::string what;
};

// Fuzzers abort, so that libFuzzer keeps the input; storms throw Broken.
enum class OnBroken { Abort, Throw };
void setOnBroken(OnBroken action);

// Reports a broken invariant the chosen way.
[[noreturn]] void broken(const std::string& what);

// What the program last told the platform of its document (setDocumentState).
struct DocumentState {
  bool told = false;
  std::string name;
  bool unsaved = false;
};
const DocumentState& documentState();
// "" or how d differs from a document of that name, with unsaved changes or
// not; what names the document ("picture") and changes its changes ("edits").
std::string documentBroken(const DocumentState& d, const std::string& name, bool unsaved, const char* what,
                           const char* changes);

// Starts the platform headless with this command line (the program name
// first), a fixed seed, the printer on /dev/null and the faults (as KT_FAULT
// takes them), then puts the checking backend over the feed.
void startDriven(Feed& feed, Check check, const std::vector<std::string>& commandLine, uint64_t seed,
                 const std::string& faults = "");

// Runs the program until it ends, through kt::terminate or by returning its
// status; returns the exit status, 3 when the bytes ran out. Before
// returning it checks the state once more, and the whole screen.
int runDriven(const std::function<int()>& program);

}  // namespace drive
