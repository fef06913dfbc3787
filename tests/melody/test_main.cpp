// The module's file and name operations need a started platform. Start it
// once, headless, with a fixed seed and no injected faults, whatever the
// environment of the test run holds.
#include <gtest/gtest.h>

#include <string>

#include "melody_test_env.h"
#include "platform/platform.h"
#include "platform/process/settings.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  kt::Settings settings = kt::headlessSettings();
  settings.seedGiven = true;
  settings.seed = std::stoull(kTestSeed);
  char program[] = "melody_test";
  char* platformArgv[] = {program, nullptr};
  kt::startPlatform(settings, 1, platformArgv, "melody_test");
  return RUN_ALL_TESTS();
}
