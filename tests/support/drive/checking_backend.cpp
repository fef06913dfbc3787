/*
 * Runs a program inside the test process on a feed of bytes, checking its state before each key or
 * pointer event. startDriven sets up the headless platform and the globals shared here, and must
 * come before runDriven, which runs the program to its end. The backend hands out the feed and
 * ends the program when it is used up. An ending travels as one exception and is turned into a
 * status; a broken invariant travels as another and reaches the caller, or aborts.
 */
#include "support/drive/checking_backend.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/platform.h"
#include "platform/process/lifetime.h"
#include "platform/process/settings.h"
#include "platform/seam/backend.h"
#include "support/drive/screen_check.h"

namespace drive {

namespace {

OnBroken g_onBroken = OnBroken::Abort;
// Not owned: the caller's feed must live until the run is over.
Feed* g_feed = nullptr;
Check g_check;
bool g_ranOut = false;  // the program was stopped where it stood
DocumentState g_document;

// Thrown by the terminate hook: the program has ended with this status.
struct ProgramEnded {
  int status;
};

// Throwing unwinds the program back to runDriven, so the test process goes on after it.
[[noreturn]] void endedHook(int status) { throw ProgramEnded{status}; }

std::string where() {
  if (!g_feed) return "";
  return "after key " + std::to_string(g_feed->keys) + " (byte " + std::to_string(g_feed->next) + " of " +
         std::to_string(g_feed->size) + "): ";
}

// With no check set, the screen isn't looked at either.
void runCheck() {
  if (!g_check) return;
  if (std::string what = g_check(); !what.empty()) broken(what);
  if (std::string what = screenBroken(kt::screen()); !what.empty()) broken(what);
}

// The flag is set first because terminate doesn't come back. Status 3 marks a run that used up its
// feed.
[[noreturn]] void ranOut() {
  g_ranOut = true;
  kt::terminate(3);
}

class CheckingBackend final : public kt::Backend {
 public:
  bool openScreen(std::string&) override { return true; }
  void closeScreen() override {}
  void screenChanged() override {}

  // Pointer events are dropped here, though each was checked and counted as a key.
  uint8_t readByte() override {
    for (;;) {
      const kt::InputItem item = readInput();
      if (!item.isPointer) return item.byte;
    }
  }

  kt::InputItem readInput() override {
    // The scan code of an extended key is the same key: no check between.
    if (!midKey_) runCheck();
    // Comes after the check, so the state left by the last key is still judged.
    if (g_feed->next >= g_feed->size) ranOut();
    const uint8_t b = g_feed->data[g_feed->next++];
    if (!midKey_) ++g_feed->keys;
    waitsLeft_ = g_feed->patience;
    if (!midKey_ && b == kPointerByte && g_feed->pointers) return pointer();
    // Only a 0 that begins a key waits for a scan code. Of three zeros the first two are one key
    // and the third begins another.
    midKey_ = !midKey_ && b == 0;
    return {false, b, {}};
  }

  // Says no up to patience times after each key, so that playing or waiting can go on, then yes.
  // waitBudget limits the refusals over the whole feed.
  bool keyWaiting() override {
    if (g_feed->next >= g_feed->size) ranOut();
    if (waitsLeft_ == 0 || g_feed->waitBudget == 0) return true;
    --waitsLeft_;
    --g_feed->waitBudget;
    return false;
  }

  void wait(uint16_t, const std::vector<int16_t>&) override {}
  void shutdown() override {}
  bool playsSound() const override { return false; }
  void documentChanged(const std::string& name, bool unsaved) override { g_document = {true, name, unsaved}; }

 private:
  // The five bytes after kPointerByte.
  kt::InputItem pointer() {
    if (g_feed->size - g_feed->next < 5) ranOut();
    const uint8_t* d = g_feed->data + g_feed->next;
    g_feed->next += 5;
    kt::InputItem item;
    item.isPointer = true;
    // The first byte holds action and button: 4 gives action 1 with the secondary button. The
    // modulo folds any bytes into range, so a column of 700 becomes 60.
    item.pointer.action = static_cast<kt::PointerAction>(d[0] % 3);
    item.pointer.button = (d[0] / 3) % 2 ? kt::PointerButton::kSecondary : kt::PointerButton::kPrimary;
    item.pointer.x = static_cast<int16_t>((d[1] | d[2] << 8) % 640);
    item.pointer.y = static_cast<int16_t>((d[3] | d[4] << 8) % 480);
    return item;
  }

  bool midKey_ = false;
  unsigned waitsLeft_ = 0;
};

}  // namespace

// Writes what pointer() reads, each coordinate low byte first: 639 becomes 127 and 2.
std::string pointerBytes(int action, bool secondary, int x, int y) {
  const auto byte = [](int v) { return static_cast<char>(v & 0xff); };
  return {static_cast<char>(kPointerByte),
          byte(action + (secondary ? 3 : 0)),
          byte(x),
          byte(x >> 8),
          byte(y),
          byte(y >> 8)};
}

void setOnBroken(OnBroken action) { g_onBroken = action; }

const DocumentState& documentState() { return g_document; }

std::string documentBroken(const DocumentState& d, const std::string& name, bool unsaved, const char* what,
                           const char* changes) {
  if (!d.told) return std::string("the platform was never told of the ") + what;
  if (d.name != name) return std::string("the platform's ") + what + " is \"" + d.name + "\", not " + name;
  if (d.unsaved != unsaved)
    return std::string("the platform is told the ") + changes + " are " + (d.unsaved ? "unsaved" : "saved") +
           ", but they are " + (unsaved ? "not saved" : "saved");
  return "";
}

void broken(const std::string& what) {
  const std::string text = where() + what;
  if (g_onBroken == OnBroken::Throw) throw Broken{text};
  std::fprintf(stderr, "invariant broken %s\n", text.c_str());
  std::abort();
}

void startDriven(Feed& feed, Check check, const std::vector<std::string>& commandLine, uint64_t seed,
                 const std::string& faults) {
  // Only what the drive chooses: no sound files, only the faults asked for.
  kt::Settings settings = kt::headlessSettings();
  settings.seedGiven = true;
  settings.seed = seed;
  settings.printerPath = "/dev/null";
  // Faults that can't be parsed abort at once, whatever setOnBroken chose.
  if (std::string e = kt::parseFaults(faults, settings.faults); !e.empty()) {
    std::fprintf(stderr, "drive: %s\n", e.c_str());
    std::abort();
  }
  std::vector<std::string> words = commandLine;
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  kt::startPlatform(settings, static_cast<int>(words.size()), argv.data(), words.empty() ? "driven" : words[0].c_str());
  kt::setTerminateHook(endedHook);
  // The feed's position is left alone, so a new run goes on where the last one stopped.
  g_feed = &feed;
  g_check = std::move(check);
  g_ranOut = false;
  g_document = {};
  kt::setBackend(std::make_unique<CheckingBackend>());
}

int runDriven(const std::function<int()>& program) {
  int status = 0;
  try {
    // A plain return goes through terminate too, so both ways of ending arrive as ProgramEnded.
    kt::terminate(program());
  } catch (const ProgramEnded& end) {
    status = end.status;
  } catch (const Broken&) {
    g_check = nullptr;
    throw;
  }
  // A program stopped in the middle of a command owes no invariant.
  if (!g_ranOut) runCheck();
  // The pixels are scanned once a run, here, and even when the feed ran out.
  if (std::string what = pixelsBroken(kt::screen()); !what.empty()) broken(what);
  g_check = nullptr;
  return status;
}

}  // namespace drive
