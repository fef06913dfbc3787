// SIGTERM, SIGHUP and SIGINT end the editors as a closed window does: the
// unsaved work goes to a recovery file, byte for byte what a save would have
// written, and the status is the signal's. A signal in the middle of saves
// leaves every file whole; a SIGKILL there leaves a temporary that the next
// save takes away.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <regex>

#include "editor_harness.h"
#include "support/png_reader.h"
#include "support/run_program.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;
using tunedittest::Note;

const std::vector<Note> kStart = {{440, 250, 418, 428}, {500, 100, 415, 435}};

// One editor as the cases drive it: what it edits, how it saves and leaves.
struct Editor {
  const char* program;
  std::vector<std::string> args;
  const char* edits;
  const char* saveAndLeave;
  const char* savedFile;        // what the save writes, in the working folder
  const char* recoveryPattern;  // the recovery file's name
};

const Editor kTunedit{"tunedit", {"SONG"}, "d Up Right Up", "q Esc", "KTSONG.SND", "KTSONG-[0-9]{8}-[0-9]{6}\\.SND"};
const Editor kPaint{"paint",          {"PIC.png"}, "x F5 Right*20 Esc",
                    "F6 F4 Left Esc", "PIC.png",   "PIC-[0-9]{8}-[0-9]{6}\\.png"};

struct Folder {
  kttest::TempDir top;
  fs::path work = top / "work";
  fs::path recovered = top / "recovered";
  Folder() {
    fs::create_directory(work);
    kttest::writeFile(work / "KTSONG.SND", tunedittest::records(kStart));
  }
};

kttest::RunResult runIn(const Folder& f, const Editor& e, const std::string& keys, kttest::SignalPlan signal = {}) {
  kttest::RunOptions o;
  o.args = e.args;
  o.cwd = f.work;
  o.env = {{"KT_KEYS", keys}, {"KT_SEED", "7"}, {"KT_RECOVERY_DIR", f.recovered.string()}};
  o.signal = signal;
  return kttest::run(e.program, o);
}

// What saving after the edits writes.
std::string savedAfterEdits(const Editor& e) {
  Folder twin;
  const auto r = runIn(twin, e, std::string(e.edits) + " " + e.saveAndLeave);
  EXPECT_EQ(r.status, 0) << r.err;
  return kttest::readFile(twin.work / e.savedFile);
}

struct SignalCase {
  const char* name;
  const Editor* editor;
  int signal;
  bool edited;
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

const SignalCase kSignalCases[] = {
    {"TuneditTerm", &kTunedit, SIGTERM, true},
    {"TuneditHup", &kTunedit, SIGHUP, true},
    {"TuneditInt", &kTunedit, SIGINT, true},
    {"TuneditTermUnedited", &kTunedit, SIGTERM, false},
    {"TuneditHupUnedited", &kTunedit, SIGHUP, false},
    {"PaintTerm", &kPaint, SIGTERM, true},
    {"PaintHup", &kPaint, SIGHUP, true},
    {"PaintInt", &kPaint, SIGINT, true},
    {"PaintIntUnedited", &kPaint, SIGINT, false},
    {"PaintTermUnedited", &kPaint, SIGTERM, false},
};

class EndSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(EndSignal, KeepsTheUnsavedWorkAndEndsWithTheSignalsStatus) {
  const SignalCase& c = GetParam();
  const Editor& e = *c.editor;
  Folder f;
  const std::string edits = c.edited ? e.edits : "x";
  const std::string ready = (f.top / "ready.png").string();
  const auto r =
      runIn(f, e, edits + " snap:" + ready + " await:" + (f.top / "never").string(), {c.signal, f.top / "ready.png"});
  EXPECT_EQ(r.status, 128 + c.signal) << r.err;
  EXPECT_EQ(kttest::readFile(f.work / "KTSONG.SND"), tunedittest::records(kStart));
  EXPECT_FALSE(fs::exists(f.work / "PIC.png"));
  EXPECT_TRUE(kttest::temporariesIn(f.work).empty());
  const std::vector<fs::path> kept = kttest::shownFilesIn(f.recovered);
  if (!c.edited) {
    EXPECT_TRUE(kept.empty());
    EXPECT_EQ(r.err, "");
    return;
  }
  ASSERT_EQ(kept.size(), 1u) << r.err;
  EXPECT_TRUE(std::regex_match(kept[0].filename().string(), std::regex(e.recoveryPattern))) << kept[0];
  EXPECT_EQ(kttest::readFile(kept[0]), savedAfterEdits(e));
  EXPECT_EQ(r.err, std::string(e.program) + ": the unsaved " + (c.editor == &kPaint ? "changes" : "edits") + " of " +
                       e.savedFile + " are kept in " + kept[0].string() + "\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal, testing::ValuesIn(kSignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Saves one after another, each of a changed melody or picture, and a
// signal at some moment among them.
struct Storm {
  const char* name;
  const Editor* editor;
  std::string keys;
};

const Storm kStorms[] = {
    {"Tunedit", &kTunedit,
     "d" +
         [] {
           std::string k;
           for (int i = 0; i < 150; ++i) k += " Up q";
           return k;
         }()},
    {"Paint", &kPaint,
     "x F5 Right*10 Esc" +
         [] {
           std::string k;
           for (int i = 0; i < 60; ++i) k += " F5 Down Esc F6";
           return k;
         }()},
};

void PrintTo(const Storm& s, std::ostream* os) { *os << s.name; }

// A melody file as a save of the storm writes it: the first note's duration
// raised by some steps of 20 (or to the longest), the second note as it was.
bool wholeMelody(const std::string& bytes) {
  const std::vector<Note> notes = tunedittest::parseRecords(bytes);
  return bytes.size() == 16 && notes[0].frequency == 440 &&
         ((notes[0].duration - 250) % 20 == 0 || notes[0].duration == 8560) &&
         tunedittest::record(notes[1]) == tunedittest::record(kStart[1]);
}

bool wholePicture(const fs::path& file) {
  const kttest::Screen s = kttest::readPng(file);
  return s.ok() && s.width == 573 && s.height == 393;
}

// The storm's keys, behind a picture that says the program has started
// (the signal's moment is counted from there, whatever the machine's load).
std::string stormFrom(const Folder& f, const Storm& storm) {
  return "snap:" + (f.top / "ready.png").string() + " " + storm.keys + " await:never";
}

class SignalAmongSaves : public testing::TestWithParam<Storm> {};

TEST_P(SignalAmongSaves, EveryFileStaysWholeAndNoTemporaryIsLeft) {
  const Storm& storm = GetParam();
  const Editor& e = *storm.editor;
  std::mt19937 random(25);
  for (int run = 0; run < 12; ++run) {
    SCOPED_TRACE(run);
    Folder f;
    const auto after = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random));
    const auto r = runIn(f, e, stormFrom(f, storm), {SIGTERM, f.top / "ready.png", after});
    EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
    EXPECT_TRUE(kttest::temporariesIn(f.work).empty());
    const bool melody = storm.editor == &kTunedit;
    if (melody || fs::exists(f.work / e.savedFile)) {
      EXPECT_TRUE(melody ? wholeMelody(kttest::readFile(f.work / e.savedFile)) : wholePicture(f.work / e.savedFile));
    }
    for (const fs::path& kept : kttest::shownFilesIn(f.recovered)) {
      EXPECT_TRUE(melody ? wholeMelody(kttest::readFile(kept)) : wholePicture(kept));
    }
  }
}

// Killed outright, a save can leave only its own temporary, named for the
// file; the next save of the file removes every one of them.
TEST_P(SignalAmongSaves, TemporariesOfKilledSavesGoWithTheNextSave) {
  const Storm& storm = GetParam();
  const Editor& e = *storm.editor;
  std::mt19937 random(6);
  Folder f;
  bool left = false;  // some kill came in the middle of a save (about every other one does)
  for (int run = 0; run < 40; ++run) {
    const auto after = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(random));
    fs::remove(f.top / "ready.png");
    EXPECT_EQ(runIn(f, e, stormFrom(f, storm), {SIGKILL, f.top / "ready.png", after}).status, 128 + SIGKILL);
    for (const fs::path& t : kttest::temporariesIn(f.work)) {
      EXPECT_EQ(t.filename().string().rfind(std::string(".") + e.savedFile + ".", 0), 0u) << t;
      left = true;
    }
  }
  EXPECT_TRUE(left);
  if (storm.editor == &kTunedit) {
    EXPECT_TRUE(wholeMelody(kttest::readFile(f.work / e.savedFile)));
  }
  EXPECT_EQ(runIn(f, e, std::string(e.edits) + " " + e.saveAndLeave).status, 0);
  EXPECT_EQ(kttest::temporariesIn(f.work), std::vector<fs::path>{});
}

INSTANTIATE_TEST_SUITE_P(Editors, SignalAmongSaves, testing::ValuesIn(kStorms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace faulttest
