// The end of the program, however it comes: the program's own end action
// runs first, the backend is shut down once after it, and the status is the
// one the end was asked for. A backend that ends the program itself (its
// window closed, its key script over) is shut down by that end, not again by
// the platform's closing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/platform.h"
#include "platform/process/lifetime.h"
#include "platform/process/settings.h"
#include "platform/seam/backend.h"

namespace {

std::string g_log;  // what happened at the end, in order

struct Ended {
  int status;
};
[[noreturn]] void throwEnded(int status) { throw Ended{status}; }

// A backend whose key read ends the program with status 7, as a window
// closed under the program does.
class EndingBackend final : public kt::Backend {
 public:
  bool openScreen(std::string&) override { return true; }
  void closeScreen() override {}
  void screenChanged() override {}
  uint8_t readByte() override {
    g_log += "read;";
    kt::endFromBackend(7);
  }
  bool keyWaiting() override { return false; }
  void wait(uint16_t, const std::vector<int16_t>&) override {}
  void shutdown() override { g_log += "shutdown;"; }
  bool playsSound() const override { return false; }
};

struct Ending {
  const char* name;
  kt::EndAction action;  // the program's end action
  void (*end)();         // what ends the program
  int status;
  const char* log;
};

void PrintTo(const Ending& e, std::ostream* os) { *os << e.name; }

class Lifetime : public testing::TestWithParam<Ending> {};

TEST_P(Lifetime, RunsTheEndActionThenShutsTheBackendDownOnce) {
  const Ending& e = GetParam();
  static char name[] = "lifetime";
  char* argv[] = {name, nullptr};
  kt::startPlatform(kt::headlessSettings(), 1, argv, "lifetime");
  kt::setBackend(std::make_unique<EndingBackend>());
  kt::setTerminateHook(throwEnded);
  kt::setEndAction(e.action);
  g_log.clear();
  int status = -1;
  try {
    e.end();
  } catch (const Ended& ended) {
    status = ended.status;
  }
  kt::setTerminateHook(nullptr);
  EXPECT_EQ(status, e.status);
  EXPECT_EQ(g_log, e.log);
  // Ended once: a later terminate closes nothing again.
  g_log.clear();
  kt::finishPlatform();
  EXPECT_EQ(g_log, "");
}

void keep() { g_log += "end action;"; }
void keepThenEnd() {
  g_log += "end action;";
  kt::terminate(9);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ends, Lifetime, testing::Values(
    Ending{"TheProgramsTerminate", keep, [] { kt::terminate(4); }, 4, "end action;shutdown;"},
    Ending{"ABackendThatEndsTheProgram", keep, [] { kt::readKeyByte(); }, 7, "read;end action;shutdown;"},
    Ending{"AnEndActionThatEndsTheProgram", keepThenEnd, [] { kt::terminate(4); }, 9, "end action;shutdown;"},
    Ending{"ABackendEndWithoutAnEndAction", nullptr, [] { kt::readKeyByte(); }, 7, "read;shutdown;"}),
    [](const auto& i) { return std::string(i.param.name); });
// clang-format on

}  // namespace
