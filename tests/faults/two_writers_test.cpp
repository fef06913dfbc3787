// Two writers never silently undo each other: an editor whose file someone
// else has written since it read or last wrote it (another editor, the
// converter, any program) saves to the next free name instead, says so on
// its status line with a beep, and keeps that name from then on.
#include <gtest/gtest.h>

#include <regex>
#include <thread>

#include "editor_harness.h"
#include "paint_harness.h"
#include "support/png_reader.h"
#include "support/run_program.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

struct Writer {
  const char* program;
  std::vector<std::string> args;
  const char* file;  // the file both have
  const char* edit;  // a change of the writer's own
  const char* save;
  const char* leave;
  const char* newName;  // the next free name, as a pattern
  // The status line after a save that went elsewhere.
  void (*expectMessage)(const kttest::Screen& s, const std::string& text);
};

void tuneditMessage(const kttest::Screen& s, const std::string& text) { tunedittest::expectMessageLine(s, text); }

void paintMessage(const kttest::Screen& s, const std::string& text) {
  std::string why;
  EXPECT_TRUE(painttest::showsText(s, 5, 464, text, bgi::Black, bgi::Cyan, 630, &why)) << text << ": " << why;
}

const Writer kTunedit{"tunedit", {"SONG"}, "KTSONG.SND", "d Up", "q", "Esc", "KT[0-9]+\\.SND", tuneditMessage};
const Writer kPaint{"paint", {"DIBUJO01.PNG"}, "DIBUJO01.PNG",   "F5 Down*9 Esc",
                    "F6",    "F4 Left Esc",    "DIBUJO02\\.PNG", paintMessage};

struct Place {
  kttest::TempDir top;
  fs::path at(const std::string& name) const { return top / name; }
  std::string mark(const std::string& name) const { return at(name).string(); }
};

kttest::RunResult runIn(const Place& p, const Writer& w, const std::string& keys, const std::string& log) {
  kttest::RunOptions o;
  o.args = w.args;
  o.cwd = p.top.path();
  o.env = {{"KT_KEYS", keys}, {"KT_SEED", "7"}, {"KT_SOUND_LOG", p.mark(log)}};
  return kttest::run(w.program, o);
}

// The file as the editor makes it from nothing: one note, or a stroke.
void makeFile(const Place& p, const Writer& w) {
  const std::string first = &w == &kPaint ? "x F5 Right*9 Esc " : "d Up ";
  ASSERT_EQ(runIn(p, w, first + w.save + " " + w.leave, "made.log").status, 0);
  ASSERT_TRUE(fs::exists(p.at(w.file)));
}

// The one file of the folder by the pattern.
fs::path nextFree(const Place& p, const Writer& w) {
  std::vector<fs::path> found;
  for (const fs::path& f : kttest::shownFilesIn(p.top.path()))
    if (std::regex_match(f.filename().string(), std::regex(w.newName))) found.push_back(f);
  EXPECT_EQ(found.size(), 1u);
  return found.empty() ? fs::path() : found[0];
}

const char* const kBeepLog = "sound 500\ndelay 80\nnosound\n";

class TwoWriters : public testing::TestWithParam<const Writer*> {};

// Two editors on one file: A saves, then B saves what it had.
TEST_P(TwoWriters, TheSecondSaveGoesToTheNextFreeName) {
  const Writer& w = *GetParam();
  Place p;
  makeFile(p, w);
  const std::string aKeys = "await:" + p.mark("b-loaded.png") + " " + w.edit + " " + w.save +
                            " snap:" + p.mark("a-saved.png") + " " + w.leave;
  const std::string bKeys = "snap:" + p.mark("b-loaded.png") + " await:" + p.mark("a-saved.png") + " Right " + w.save +
                            " snap:" + p.mark("b-saved.png") + " " + w.save + " " + w.leave;
  kttest::RunResult a, b;
  std::thread first([&] { a = runIn(p, w, aKeys, "a.log"); });
  b = runIn(p, w, bKeys, "b.log");
  first.join();
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;

  const fs::path other = nextFree(p, w);
  ASSERT_FALSE(other.empty());
  EXPECT_NE(kttest::readFile(p.at(w.file)), kttest::readFile(other)) << "A's save stays";
  w.expectMessage(kttest::readPng(p.at("b-saved.png")),
                  std::string(w.file) + " cambi\xa2: grabado como " + other.filename().string());
  EXPECT_NE(kttest::readFile(p.at("b.log")).find(kBeepLog), std::string::npos);
  // B's second save goes where its first went: that is its file now.
  EXPECT_EQ(nextFree(p, w), other);
}

// A file replaced on disk (the converter, another program) while the editor
// has it open, and saved with no edit made.
TEST_P(TwoWriters, AFileReplacedWhileOpenIsNotOverwritten) {
  const Writer& w = *GetParam();
  Place p;
  makeFile(p, w);
  const std::string mine = kttest::readFile(p.at(w.file));
  const std::string keys =
      "snap:" + p.mark("loaded.png") + " await:" + p.mark("replaced") + " " + w.save + " " + w.leave;
  kttest::RunResult r;
  std::thread editor([&] { r = runIn(p, w, keys, "editor.log"); });
  while (!fs::exists(p.at("loaded.png"))) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string theirs = "written by another program";
  kttest::writeFile(p.at(w.file), theirs);
  kttest::writeFile(p.at("replaced"), "");
  editor.join();
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(kttest::readFile(p.at(w.file)), theirs);
  EXPECT_EQ(kttest::readFile(nextFree(p, w)), mine);
  EXPECT_NE(kttest::readFile(p.at("editor.log")).find(kBeepLog), std::string::npos);
}

// The editor's own saves, one after another, replace its file each time.
TEST_P(TwoWriters, OwnSavesGoOnReplacingTheFile) {
  const Writer& w = *GetParam();
  Place p;
  makeFile(p, w);
  const auto r =
      runIn(p, w, std::string(w.edit) + " " + w.save + " Right " + w.save + " " + w.edit + " " + w.save + " " + w.leave,
            "own.log");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(kttest::readFile(p.at("own.log")).find(kBeepLog), std::string::npos);
  for (const fs::path& f : kttest::shownFilesIn(p.top.path()))
    EXPECT_FALSE(std::regex_match(f.filename().string(), std::regex(w.newName))) << f;
}

INSTANTIATE_TEST_SUITE_P(Editors, TwoWriters, testing::Values(&kTunedit, &kPaint),
                         [](const auto& info) { return std::string(info.param->program); });

}  // namespace
}  // namespace faulttest
