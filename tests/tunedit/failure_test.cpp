// A save or a print that fails: the editor says so, beeps and goes on.
#include <gtest/gtest.h>

#include "editor_harness.h"

namespace tunedittest {
namespace {

const std::vector<Note> kEarlier = {{440, 250, 418, 428}, {660, 200, 407, 430}};

class TuneditFailedSave : public testing::TestWithParam<const char*> {};

TEST_P(TuneditFailedSave, KeepsEditorAndEarlierFile) {
  Editor e;
  e.writeMelody("KTSONG.SND", kEarlier);
  e.env["KT_FAULT"] = GetParam();
  // After the failed save the editor still takes commands: Right moves on.
  const auto r = e.run("Up q " + e.snapToken("fail.png") + " Right " + e.snapToken("after.png") + " Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.err.empty());
  EXPECT_EQ(e.file("KTSONG.SND"), records(kEarlier));
  EXPECT_EQ(e.soundLog(), kBeep);
  const auto fail = e.snap("fail.png");
  expectMessageLine(fail, "No se pudo grabar KTSONG.SND");
  expectNoteFields(fail, 1, 460, 250);  // the edit is kept in memory
  const auto after = e.snap("after.png");
  expectMessageLine(after, "\x1a");
  expectPositionBar(after, 2);
}

INSTANTIATE_TEST_SUITE_P(Faults, TuneditFailedSave, testing::Values("create", "record:1", "record:2", "commit"),
                         [](const auto& i) { return caseName(i.index, i.param); });

TEST(TuneditFailedSave, LaterSaveSucceeds) {
  Editor e;
  e.writeMelody("KTSONG.SND", kEarlier);
  // Every save fails at its second record: once note 2 no longer counts,
  // the save of the one note left goes through.
  e.env["KT_FAULT"] = "record:2";
  const auto r = e.run("Up q Right d Down*10 q Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e.file("KTSONG.SND"), record({460, 250, 417, 428}));
}

struct PrintFault {
  const char* fault;  // KT_FAULT, or "" for a printer path that can't be opened
  int linesPrinted;
};

class TuneditFailedPrint : public testing::TestWithParam<PrintFault> {};

TEST_P(TuneditFailedPrint, StopsListingAndGoesOn) {
  const PrintFault& c = GetParam();
  Editor e;
  e.writeMelody("KTSONG.SND", kEarlier);
  if (*c.fault) {
    e.env["KT_FAULT"] = c.fault;
  } else {
    e.env["KT_PRINTER"] = e.path("no-such-dir/lpt1.txt").string();
  }
  const auto r = e.run("Up i " + e.snapToken("fail.png") + " Right " + e.snapToken("after.png") + " q Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(r.err.empty());
  EXPECT_EQ(countOf(e.printed(), "\r\n"), c.linesPrinted);
  EXPECT_EQ(e.soundLog(), kBeep);
  expectMessageLine(e.snap("fail.png"), "No se pudo imprimir");
  expectPositionBar(e.snap("after.png"), 2);
  // The melody in memory survived: it saves.
  EXPECT_EQ(e.file("KTSONG.SND"), records({{460, 250, 417, 428}, {660, 200, 407, 430}}));
}

INSTANTIATE_TEST_SUITE_P(Faults, TuneditFailedPrint,
                         testing::Values(PrintFault{"", 0}, PrintFault{"print:1", 0}, PrintFault{"print:3", 2},
                                         PrintFault{"print:6", 5}),
                         [](const auto& i) {
                           return caseName(i.index, *i.param.fault ? i.param.fault : "missing_dir");
                         });

}  // namespace
}  // namespace tunedittest
