// Unsaved edits at the end: the melody as it stands goes to a recovery file
// in KT_RECOVERY_DIR, byte for byte what a save would have written, and the
// user's own files stay as they were.
#include <gtest/gtest.h>

#include <regex>

#include "editor_harness.h"

namespace tunedittest {
namespace {

namespace fs = std::filesystem;

using kttest::filesIn;
using kttest::shownFilesIn;

// What saving after the same edits writes.
std::string savedAfter(const std::string& edits, const std::vector<Note>& start = {}) {
  Editor twin;
  if (!start.empty()) twin.writeMelody("KTSONG.SND", start);
  const auto r = twin.run(edits + " q Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  return twin.file("KTSONG.SND");
}

// The one recovery file in the folder, checked for its name and its line on
// standard error; "" when there is none.
std::string recovered(const Editor& e, const kttest::RunResult& r, const std::string& stem = "KTSONG") {
  const std::vector<fs::path> files = shownFilesIn(e.path("recovered"));
  if (files.empty()) return "";
  EXPECT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  EXPECT_TRUE(std::regex_match(name, std::regex(stem + "-[0-9]{8}-[0-9]{6}\\.SND"))) << name;
  EXPECT_NE(r.err.find(files[0].string() + "\n"), std::string::npos) << r.err;
  return kttest::readFile(files[0]);
}

struct EndCase {
  const char* name;
  const char* edits;
  const char* end;  // what ends the run after the edits
  int status;
  bool recovers;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

const EndCase kEndCases[] = {
    {"EditsThenEscape", "d Up Right Up F1", "Esc", 0, true},
    {"EditsThenTheEndOfTheKeyScript", "d Up Right Up F1", "", 3, true},
    {"EditsAfterASave", "d Up q Right Up", "Esc", 0, true},
    {"ACopiedNote", "d Up Right a", "Esc", 0, true},
    {"ASaveLast", "d Up Right Up q", "Esc", 0, false},
    {"NoEdits", "Right Right d Left c S", "Esc", 0, false},
    {"AnEditUndone", "d Up Down", "Esc", 0, false},
    // Only counting notes are saved, so a note of 0 ms changes no file.
    {"ANoteThatDoesNotCount", "Up Up F1", "Esc", 0, false},
};

class TuneditRecovery : public testing::TestWithParam<EndCase> {};

TEST_P(TuneditRecovery, KeepsUnsavedEditsOnly) {
  const EndCase& c = GetParam();
  Editor e;
  e.env["KT_RECOVERY_DIR"] = e.path("recovered").string();
  const auto r = e.run(std::string(c.edits) + " " + c.end);
  EXPECT_EQ(r.status, c.status) << r.err;
  const std::string kept = recovered(e, r);
  if (c.recovers) {
    EXPECT_EQ(kept, savedAfter(c.edits));
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(countOf(r.err, "tunedit: "), 1) << r.err;
  } else {
    EXPECT_TRUE(shownFilesIn(e.path("recovered")).empty());
    EXPECT_EQ(r.err.find("tunedit: "), std::string::npos) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Ends, TuneditRecovery, testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TuneditRecoveryFile, AnOpenedMelodyStaysAsItWas) {
  const std::vector<Note> start = {{440, 250, 418, 428}, {500, 100, 415, 435}};
  Editor e;
  e.writeMelody("KTSONG.SND", start);
  const std::string before = e.file("KTSONG.SND");
  e.env["KT_RECOVERY_DIR"] = e.path("recovered").string();
  const std::string edits = "Up Right d Down";
  const auto r = e.run(edits + " Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(recovered(e, r), savedAfter(edits, start));
  EXPECT_EQ(e.file("KTSONG.SND"), before);
}

// A name part with a folder in it still gives one file in the recovery folder.
TEST(TuneditRecoveryFile, AMelodyInAFolderGetsOneFileName) {
  Editor e;
  fs::create_directory(e.path("sub"));
  e.env["KT_RECOVERY_DIR"] = e.path("recovered").string();
  const auto r = e.run("d Up Esc", {"sub/SONG"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(recovered(e, r, "KTsub_SONG"), savedAfter("d Up"));
  EXPECT_TRUE(filesIn(e.path("sub")).empty());
}

TEST(TuneditRecoveryFile, ANewMelodyKeepsTheOneItDrops) {
  Editor e;
  e.env["KT_RECOVERY_DIR"] = e.path("recovered").string();
  // The new melody's own edit is to a note of 0 ms: no edit of its file.
  const auto r = e.run("d Up Right Up o Up Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(recovered(e, r), savedAfter("d Up Right Up"));
  EXPECT_EQ(countOf(r.err, "\n"), 1) << r.err;
}

TEST(TuneditRecoveryFile, AFolderThatCantBeMadeIsOneLineAndNoOtherChange) {
  Editor e;
  kttest::writeFile(e.path("in-the-way"), "a file");
  e.env["KT_RECOVERY_DIR"] = e.path("in-the-way").string() + "/recovered";
  for (const auto& [end, status] : {std::pair{"Esc", 0}, std::pair{"", 3}}) {
    const auto r = e.run(std::string("d Up ") + end);
    EXPECT_EQ(r.status, status) << r.err;
    EXPECT_EQ(countOf(r.err, "tunedit: "), 1) << r.err;
    EXPECT_NE(r.err.find("could not be kept"), std::string::npos) << r.err;
    // One line of its own; the end of a key script says so on a line of its own too.
    EXPECT_EQ(countOf(r.err, "\n"), status == 3 ? 2 : 1) << r.err;
  }
  EXPECT_EQ(kttest::readFile(e.path("in-the-way")), "a file");
  EXPECT_FALSE(fs::exists(e.path("KTSONG.SND")));
}

// Scripted runs stay quiet unless they ask: no folder of the user's is made.
TEST(TuneditRecoveryFile, HeadlessWithoutTheSettingWritesNothing) {
  Editor e;
  fs::create_directory(e.path("home"));
  e.env["HOME"] = e.path("home").string();
  e.env["XDG_STATE_HOME"] = e.path("state").string();
  const auto r = e.run("d Up Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(filesIn(e.path("home")).empty());
  EXPECT_FALSE(fs::exists(e.path("state")));
}

// tunedit --recover: the newest recovery file under its melody's own name,
// saved only when the user saves, and then gone from the folder.
struct RecoverCase {
  const char* name;
  void (*between)(Editor& e);  // what becomes of the files after the edits were kept
  const char* keys;            // in the recovering run
  bool ownName;                // opened (and saved, if it is) as KTSONG.SND, else under a new name
  bool saves;
  size_t keptAfter;  // recovery files in the folder after the run
};

void PrintTo(const RecoverCase& c, std::ostream* os) { *os << c.name; }

const std::vector<Note> kStart = {{440, 250, 418, 428}, {500, 100, 415, 435}};
const char* const kEdits = "d Up Right Up";

void removeNotes(Editor& e) {
  for (const fs::path& p : filesIn(e.path("recovered")))
    if (p.filename().string()[0] == '.') fs::remove(p);
}

const RecoverCase kRecoverCases[] = {
    {"TheFileAsItWas", [](Editor&) {}, "q Esc", true, true, 0},
    {"TheFileGone", [](Editor& e) { fs::remove(e.path("KTSONG.SND")); }, "q Esc", true, true, 0},
    {"TheFileWrittenSince",
     [](Editor& e) {
       e.writeMelody("KTSONG.SND", {{600, 300, 400, 420}});
     },
     "q Esc", false, true, 0},
    // A recovery file without its note (copied from elsewhere) is not known to come from the file there.
    {"NoNote", removeNotes, "q Esc", false, true, 0},
    {"OnlyOpened", [](Editor&) {}, "Esc", true, false, 1},
    {"EditedAndLeft", [](Editor&) {}, "Up Esc", true, false, 2},
};

class TuneditRecover : public testing::TestWithParam<RecoverCase> {};

TEST_P(TuneditRecover, OpensTheNewestUnderItsOwnName) {
  const RecoverCase& c = GetParam();
  Editor e;
  e.writeMelody("KTSONG.SND", kStart);
  e.env["KT_RECOVERY_DIR"] = e.path("recovered").string();
  ASSERT_EQ(e.run(std::string(kEdits) + " Esc").status, 0);
  const std::string kept = kttest::readFile(shownFilesIn(e.path("recovered")).at(0));
  c.between(e);
  const std::string before = e.file("KTSONG.SND");

  const auto r = e.run(e.snapToken("open.png") + " " + c.keys, {"--recover"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<fs::path> others;
  for (const fs::path& p : shownFilesIn(e.path("")))
    if (std::regex_match(p.filename().string(), std::regex("KT[0-9]+\\.SND"))) others.push_back(p);
  if (c.ownName) {
    expectMessageLine(e.snap("open.png"), "Recuperado: KTSONG.SND");
    EXPECT_EQ(e.file("KTSONG.SND"), c.saves ? kept : before);
    EXPECT_TRUE(others.empty());
  } else {
    ASSERT_EQ(others.size(), 1u);
    const std::string other = others[0].filename().string();
    expectMessageLine(e.snap("open.png"), "KTSONG.SND cambi\xa2: recuperado como " + other);
    EXPECT_EQ(e.file("KTSONG.SND"), before);
    EXPECT_EQ(kttest::readFile(others[0]), kept);
  }
  EXPECT_EQ(shownFilesIn(e.path("recovered")).size(), c.keptAfter);
  // A recovery file goes with its note.
  EXPECT_EQ(filesIn(e.path("recovered")).size(), c.between == removeNotes ? c.keptAfter : 2 * c.keptAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, TuneditRecover, testing::ValuesIn(kRecoverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TuneditRecoverFile, NothingToRecoverIsOneLineBeforeTheScreen) {
  Editor e;
  e.env["KT_RECOVERY_DIR"] = e.path("recovered").string();
  const auto r = e.run(e.snapToken("open.png") + " Esc", {"--recover"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "tunedit: nothing to recover: no recovery files of tunedit in " + e.path("recovered").string() + "\n");
  EXPECT_FALSE(fs::exists(e.path("open.png")));
}

}  // namespace
}  // namespace tunedittest
