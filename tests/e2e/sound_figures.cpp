// Sound figures through a private PulseAudio server (not a test: it asserts
// nothing and prints a markdown table): the time from a key to the start of
// the tone it plays (S in tunedit, in a window on Xvfb), and the time from
// the end of a melody's last tone to the player's exit. A tone is placed in
// time by when the recorder handed its samples over, the newest sample of
// each handing at that moment: the figures include the recorder's own 5 ms
// latency, and the exit is seen within 5 ms.
// Usage: sound_figures [runs, default 10]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "melody_bytes.h"
#include "pulse_session.h"
#include "recording_analysis.h"
#include "support/run_program.h"
#include "x_session.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

std::string summary(std::vector<double> v) {
  if (v.empty()) return "none";
  std::sort(v.begin(), v.end());
  char text[96];
  std::snprintf(text, sizeof text, "%.0f ms (%.0f–%.0f, %zu runs)", v[v.size() / 2], v.front(), v.back(), v.size());
  return text;
}

std::vector<e2e::Segment> tones(const std::vector<int16_t>& recording) {
  std::vector<e2e::Segment> out;
  for (const e2e::Segment& s : e2e::segmentsOf(recording))
    if (s.tone) out.push_back(s);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  if (!e2e::PulseSession::missingTools().empty()) {
    std::fprintf(stderr, "not installed: %s\n", e2e::PulseSession::missingTools().c_str());
    return 1;
  }
  std::string error;
  e2e::PulseSession pulse;
  if (!pulse.start(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  kttest::TempDir dir;
  e2e::writeMelody(dir / "KTFIG.SND", {{440, 200}, {10, 50}, {660, 200}, {10, 50}, {880, 90}});

  // The player: the end of the last tone heard to the exit.
  std::vector<double> toExit;
  for (int i = 0; i < runs; ++i) {
    if (!pulse.startRecording(error)) break;
    std::map<std::string, std::string> env = pulse.clientEnv();
    env["DISPLAY"] = "";
    e2e::Child player;
    player.start(kttest::programPath("tuneplay").string(), {"FIG"}, env, dir.path(), dir / "out", dir / "err");
    const int status = player.waitExit(30s);
    const Clock::time_point exited = Clock::now();
    pulse.stopRecording(48000 / 4, 10s);
    const std::vector<e2e::Segment> t = tones(pulse.recorded());
    if (status != 0 || t.size() != 3) {
      std::fprintf(stderr, "player run %d: status %d, %zu tones\n%s", i + 1, status, t.size(),
                   e2e::describe(e2e::segmentsOf(pulse.recorded())).c_str());
      continue;
    }
    toExit.push_back(ms(exited - pulse.arrival(t.back().start + t.back().length - 1)));
  }

  // The editor: S pressed, to the start of the tone.
  std::vector<double> firstKey, laterKeys, typing;
  e2e::XSession x;
  if (!x.start(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  e2e::Child tunedit;
  x.launch(tunedit, kttest::programPath("tunedit").string(), {"FIG"}, pulse.clientEnv(), dir.path());
  const unsigned long w = x.findWindow("tunedit", 20s);
  x.focus(w);
  std::this_thread::sleep_for(1s);  // the window shown, as a user would see it first
  pulse.startRecording(error);
  for (int i = 0; i < runs; ++i) {
    const size_t before = tones(pulse.recorded()).size();
    const Clock::time_point pressed = Clock::now();
    x.typeKeys({"s"}, error);
    typing.push_back(ms(Clock::now() - pressed));
    if (!e2e::pollUntil([&] { return tones(pulse.recorded()).size() > before; }, 10s)) break;
    const std::vector<e2e::Segment> t = tones(pulse.recorded());
    (i == 0 ? firstKey : laterKeys).push_back(ms(pulse.arrival(t[before].start) - pressed));
    std::this_thread::sleep_for(700ms);  // the 200 ms tone over, and a pause
  }
  x.typeKeys({"Escape"}, error);
  tunedit.waitExit(10s);
  pulse.stopRecording(0, 1s);

  std::printf("| figure | median (min–max) |\n|---|---|\n");
  std::printf("| key to tone start, S in tunedit, first press | %s |\n", summary(firstKey).c_str());
  std::printf("| key to tone start, S in tunedit, later presses | %s |\n", summary(laterKeys).c_str());
  std::printf("| last tone's end to exit, tuneplay | %s |\n", summary(toExit).c_str());
  std::printf("| (the whole run of xdotool, which sends the key within it) | %s |\n", summary(typing).c_str());
  return 0;
}
