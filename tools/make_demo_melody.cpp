// Writes the demo melody, examples/KTDEMO.SND: Beethoven's "Ode to Joy"
// (the theme of the Ninth Symphony's finale), through the melody module's own
// save. Run from the directory that is to hold the file, or give it as the
// argument.
#include <unistd.h>

#include <cstdio>

#include "melody/melody_file.h"
#include "platform/platform.h"

namespace {

// Equal temperament, A4 = 440 Hz, rounded to whole Hz.
constexpr int16_t G4 = 392, C5 = 523, D5 = 587, E5 = 659, F5 = 698, G5 = 784;

// Quarter note of 480 ms (125 beats a minute).
constexpr int16_t kEighth = 240, kQuarter = 480, kDottedQuarter = 720, kHalf = 960;
// Each note ends in a short rest so that repeated pitches are heard apart.
constexpr int16_t kRestLength = 30;
constexpr int16_t kRestPitch = 10;  // at or below 18 Hz the speaker stays silent

struct Step {
  int16_t frequency;
  int16_t length;
};

// clang-format off
constexpr Step kTune[] = {
    {E5, kQuarter}, {E5, kQuarter}, {F5, kQuarter}, {G5, kQuarter},
    {G5, kQuarter}, {F5, kQuarter}, {E5, kQuarter}, {D5, kQuarter},
    {C5, kQuarter}, {C5, kQuarter}, {D5, kQuarter}, {E5, kQuarter},
    {E5, kDottedQuarter}, {D5, kEighth}, {D5, kHalf},
    {E5, kQuarter}, {E5, kQuarter}, {F5, kQuarter}, {G5, kQuarter},
    {G5, kQuarter}, {F5, kQuarter}, {E5, kQuarter}, {D5, kQuarter},
    {C5, kQuarter}, {C5, kQuarter}, {D5, kQuarter}, {E5, kQuarter},
    {D5, kDottedQuarter}, {C5, kEighth}, {C5, kHalf},
    {D5, kQuarter}, {D5, kQuarter}, {E5, kQuarter}, {C5, kQuarter},
    {D5, kQuarter}, {E5, kEighth}, {F5, kEighth}, {E5, kQuarter}, {C5, kQuarter},
    {D5, kQuarter}, {E5, kEighth}, {F5, kEighth}, {E5, kQuarter}, {D5, kQuarter},
    {C5, kQuarter}, {D5, kQuarter}, {G4, kHalf},
    {E5, kQuarter}, {E5, kQuarter}, {F5, kQuarter}, {G5, kQuarter},
    {G5, kQuarter}, {F5, kQuarter}, {E5, kQuarter}, {D5, kQuarter},
    {C5, kQuarter}, {C5, kQuarter}, {D5, kQuarter}, {E5, kQuarter},
    {D5, kDottedQuarter}, {C5, kEighth}, {C5, kHalf},
};
// clang-format on

// The row the editor reaches from the default note by upward steps.
int16_t rowOf(int16_t value) { return static_cast<int16_t>(440 - value / 20); }

melody::NoteRecord note(int16_t frequency, int16_t duration) {
  return {frequency, duration, rowOf(frequency), rowOf(duration)};
}

melody::Melody demo;

}  // namespace

int main(int argc, char** argv) {
  kt::startPlatform(argc, argv, "make_demo_melody");
  if (kt::paramCount() >= 1 && chdir(kt::paramStr(1).c_str()) != 0) {
    std::perror(kt::paramStr(1).c_str());
    kt::terminate(1);
  }
  melody::resetTable(demo);
  int slot = 1;
  for (const Step& s : kTune) {
    demo.notes[slot++] = note(s.frequency, static_cast<int16_t>(s.length - kRestLength));
    demo.notes[slot++] = note(kRestPitch, kRestLength);
  }
  demo.fileName = melody::melodyFileName("DEMO");
  if (kt::IoError error = melody::saveMelody(demo)) {
    std::fprintf(stderr, "%s: %s\n", demo.fileName.c_str(), error.text.c_str());
    kt::terminate(1);
  }
  kt::terminate(0);
}
