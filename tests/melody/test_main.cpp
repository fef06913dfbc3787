// The module's file and name operations need a started platform. Start it
// once, headless, with a fixed seed and no injected faults, whatever the
// environment of the test run holds.
#include <gtest/gtest.h>

#include <cstdlib>

#include "melody_test_env.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (const char* name : {"KT_FAULT", "KT_SOUND_LOG", "KT_SOUND_WAV", "KT_KEYS", "KT_PRINTER"}) unsetenv(name);
  setenv("KT_HEADLESS", "1", 1);
  setenv("KT_SEED", kTestSeed, 1);
  char program[] = "melody_test";
  char* platformArgv[] = {program, nullptr};
  kt::startPlatform(1, platformArgv, "melody_test");
  return RUN_ALL_TESTS();
}
