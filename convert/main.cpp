// ktsuite-convert: melodies out as WAV and MIDI, in from MIDI and ringtone text.
#include "convert/conversion.h"
#include "convert/help_text.h"
#include "platform/platform.h"

namespace {
convert::Converter converter;  // the program's global data, alive for the whole run
}

int main(int argc, char** argv) {
  kt::answerStandardOptions(argc, argv, "ktsuite-convert", convert::kHelpText);
  kt::startToolPlatform(argc, argv, "ktsuite-convert");
  if (std::string why = convert::takeArguments(converter); !why.empty()) {
    kt::errorLine(why);
    kt::terminate(2);
  }
  kt::terminate(convert::runConverter(converter));
}
