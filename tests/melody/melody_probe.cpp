// Drives the melody module in its own process, so that tests can start it
// with settings such as KT_FAULT and KT_SEED:
//   melody_probe save NAME COUNT   saves COUNT counting notes as KT<NAME>.SND
//   melody_probe newname           prints a new random name
// A failed save prints "error CODE TEXT" and ends with status 1.
#include <cstdio>
#include <string>

#include "melody/melody_file.h"
#include "platform/platform.h"
#include "tunedit/naming.h"

namespace {
melody::Melody table;
}

int main(int argc, char** argv) {
  kt::startPlatform(argc, argv, "melody_probe");
  const std::string command = kt::paramStr(1);
  melody::resetTable(table);
  if (command == "newname") {
    tunedit::newFileName(table);
    std::printf("%s\n", table.fileName.c_str());
    kt::terminate(0);
  }
  if (command == "save" && kt::paramCount() == 3) {
    const int count = std::stoi(kt::paramStr(3));
    for (int s = 1; s <= count && s <= melody::kNoteSlots; ++s) {
      table.notes[s] = {static_cast<int16_t>(100 + s), static_cast<int16_t>(s), 435, 440};
    }
    table.fileName = melody::melodyFileName(kt::paramStr(2));
    if (kt::IoError error = melody::saveMelody(table)) {
      std::printf("error %d %s\n", error.code, error.text.c_str());
      kt::terminate(1);
    }
    std::printf("saved\n");
    kt::terminate(0);
  }
  std::fprintf(stderr, "usage: melody_probe save NAME COUNT | newname\n");
  kt::terminate(2);
}
