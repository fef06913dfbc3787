// Each listing is one print job: a printer command gets the end of its input
// and is waited for before the editor takes its next key, and a command that
// fails makes that listing fail while the editor goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "editor_harness.h"

namespace tunedittest {
namespace {

namespace fs = std::filesystem;

std::string listing(const std::string& name, const std::string& noteLines) {
  return "   " + name + "\r\n\r\n   Nota          Frecuencia        Duraci\xa2n\r\n" +
         "-------------------------------------------\r\n" + noteLines;
}

// A printer command of the test's own, a shell script in the editor's folder
// (KT_PRINTER starts commands without a shell).
std::string script(const Editor& e, const std::string& name, const std::string& body) {
  const fs::path path = e.path(name);
  kttest::writeFile(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
  return "|" + path.string();
}

TEST(TuneditPrintJobs, EachListingIsAJobDoneBeforeTheNextKey) {
  Editor e;
  // Each job's input goes to the next numbered file; at the input's end the
  // job notes whether the melody had been saved yet.
  e.env["KT_PRINTER"] = script(e, "job.sh",
                               "dir=$(dirname \"$0\")\n"
                               "n=1; while [ -e \"$dir/job$n\" ]; do n=$((n+1)); done\n"
                               "cat > \"$dir/job$n\"\n"
                               "if [ -e \"$dir/KTSONG.SND\" ]; then echo yes > \"$dir/job$n.saved\"; fi\n");
  // Duration mode, +20 ms, print, save, +20 ms, print.
  const auto r = e.run("d Up i q Up i Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(e.file("job1"), listing("KTSONG.SND", "     1 -   -   -     10  -   -   -    20\r\n"));
  EXPECT_EQ(e.file("job2"), listing("KTSONG.SND", "     1 -   -   -     10  -   -   -    40\r\n"));
  EXPECT_FALSE(fs::exists(e.path("job3")));
  // The first job had ended before the save that followed it was read.
  EXPECT_FALSE(fs::exists(e.path("job1.saved")));
  EXPECT_TRUE(fs::exists(e.path("job2.saved")));
}

// For CUPS's text filter and today's editors the listing goes out in UTF-8;
// the editor's screen and everything else stay as they are.
TEST(TuneditPrintJobs, TheListingGoesOutInUtf8WhenAsked) {
  Editor e;
  e.env["KT_PRINTER"] = e.path("printed").string();
  e.env["KT_PRINTER_ENCODING"] = "utf-8";
  const auto r = e.run("d Up i Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e.file("printed"),
            "   KTSONG.SND\r\n\r\n   Nota          Frecuencia        Duraci\xc3\xb3n\r\n"
            "-------------------------------------------\r\n"
            "     1 -   -   -     10  -   -   -    20\r\n");
}

struct FailingCommand {
  const char* name;
  const char* body;  // empty: the command is the name itself
  const char* said;  // part of the one line on standard error
};

void PrintTo(const FailingCommand& c, std::ostream* os) { *os << c.name; }

const FailingCommand kFailingCommands[] = {
    {"false", "", "failed with exit status 1"},
    {"exit3", "exit 3\n", "failed with exit status 3"},
    {"killed", "kill -9 $$\n", "signal 9"},
    // Leaving early shows either as a closed pipe or as input left unread,
    // depending on when the command went.
    {"true", "", "printer command"},
    {"tenbytes", "exec dd bs=1 count=10 of=/dev/null 2>/dev/null\n", "printer command"},
};

class TuneditFailingPrintCommand : public testing::TestWithParam<FailingCommand> {};

TEST_P(TuneditFailingPrintCommand, FailsTheListingAndTheEditorGoesOn) {
  const FailingCommand& c = GetParam();
  Editor e;
  e.env["KT_PRINTER"] = *c.body ? script(e, std::string(c.name) + ".sh", c.body) : std::string("|") + c.name;
  const auto r = e.run("d Up i " + e.snapToken("printed.png") + " Right Up q " + e.snapToken("saved.png") + " Esc");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(countOf(r.err, "\n"), 1) << r.err;
  EXPECT_EQ(r.err.rfind("tunedit: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  expectMessageLine(e.snap("printed.png"), "No se pudo imprimir");
  EXPECT_EQ(e.soundLog(), kBeep);
  expectMessageLine(e.snap("saved.png"), "\x08 \x1b KTSONG.SND");
  EXPECT_EQ(e.file("KTSONG.SND"), records({{10, 20, 440, 439}, {10, 20, 440, 439}}));
}

INSTANTIATE_TEST_SUITE_P(Commands, TuneditFailingPrintCommand, testing::ValuesIn(kFailingCommands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tunedittest
