// What the converter says, and how: every line over the fuzz corpora and
// hostile inputs is one line of at most 200 bytes without a control byte;
// the reasons say what is wrong (a folder that can't be written, a WAV file
// too long, a tone a MIDI key can't reach, a name tunedit doesn't open); and
// the notices of what went well but is worth a word.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "converter_run.h"

namespace {

using namespace convertrun;

// Each line of a run's standard error: one line, short, and harmless to a terminal.
void expectTidyLines(const kttest::RunResult& r, const std::string& what) {
  EXPECT_FALSE(r.err.empty() && r.status != 0) << what << ": a failure with no word";
  size_t from = 0;
  while (from < r.err.size()) {
    const size_t end = r.err.find('\n', from);
    ASSERT_NE(end, std::string::npos) << what << ": a line without its end";
    const std::string line = r.err.substr(from, end - from);
    EXPECT_LE(line.size(), 200u) << what << ": " << line;
    for (const unsigned char c : line)
      ASSERT_FALSE(c < 0x20 || c == 0x7F) << what << ": a control byte in " << line.substr(0, 200);
    EXPECT_EQ(line.rfind("ktsuite-convert: ", 0), 0u) << what << ": " << line;
    from = end + 1;
  }
}

// Every input the fuzzers start from, as a MIDI file, a ringtone and a
// melody, to each format: whatever they make of it, they say it tidily.
TEST(ConverterMessages, EveryLineOverTheFuzzCorporaIsOneShortHarmlessLine) {
  const fs::path corpora = fs::path(KT_SOURCE_DIR) / "fuzz" / "corpus";
  const struct {
    const char* corpus;
    const char* as;
    bool firstByteIsAChoice;  // the fuzzer reads the track from the first byte
  } sources[] = {{"midi_read", "in.mid", true}, {"ringtone_read", "in.txt", false}, {"melody_load", "KTIN.SND", false}};
  int runs = 0;
  for (const auto& s : sources) {
    for (const fs::path& file : kttest::filesIn(corpora / s.corpus)) {
      std::string bytes = kttest::readFile(file);
      if (s.firstByteIsAChoice && !bytes.empty()) bytes.erase(0, 1);
      for (const char* out : {"KTOUT.SND", "out.wav", "out.mid", "out.txt"}) {
        if (std::string(s.as) == "KTIN.SND" && std::string(out) == "KTOUT.SND") continue;
        kttest::TempDir dir;
        kttest::writeFile(dir / s.as, bytes);
        const kttest::RunResult r = convert(dir.path(), {s.as, out});
        const std::string what = file.filename().string() + " as " + s.as + " to " + out;
        EXPECT_TRUE(r.status == 0 || r.status == 2) << what << ": " << r.status << " " << r.err;
        EXPECT_EQ(r.out, "") << what;
        expectTidyLines(r, what);
        ++runs;
      }
    }
  }
  EXPECT_GT(runs, 40) << "the corpora are gone";
}

Track fiveByteTime() {
  Track t;
  t.bytes = {0x81, 0x81, 0x81, 0x81, 0x81, 0x00, 0x90, 69, 100};
  return t;
}

// Inputs made to hurt: what each line then says, and that it says it tidily.
TEST(ConverterMessages, HostileInputsAreQuotedShortAndEscaped) {
  const std::string title = "\x1b]0;owned\x07\x1b[2J";
  const struct {
    const char* what;
    std::string name, bytes;  // the input
    std::string says;         // the line, after "ktsuite-convert: "
  } cases[] = {
      {"terminal codes in a ringtone", "ring.txt", "r:d=4:c," + title + ",d",
       "ring.txt: note 2 (\"\\x1b]0;owned\\x07\\x1b[2J\"): not a note (c d e f g a b, or p for a pause)"},
      {"a ringtone of two lines", "ring.txt", "r:d=4:c,8x\ny",
       "ring.txt: note 2 (\"8x\\ny\"): not a note (c d e f g a b, or p for a pause)"},
      {"a megabyte of a bad default", "ring.txt", "r:d=" + std::string(1 << 20, '9') + ":c",
       "ring.txt: the default \"d=" + std::string(22, '9') + "\u2026" + std::string(15, '9') +
           "\" has no whole number after ="},
      {"a name with a line end and terminal codes", "a\n" + title + ".mid", "RIFF",
       "a\\n\\x1b]0;owned\\x07\\x1b[2J.mid: not a MIDI file (it does not begin with MThd)"},
      {"a name of 204 characters", std::string(200, 'n') + ".mid", "RIFF",
       std::string(24, 'n') + "\u2026" + std::string(11, 'n') + ".mid: not a MIDI file (it does not begin with MThd)"},
      {"a time of five bytes", "long.mid", text(midibytes::file(0, 500, {fiveByteTime()})),
       "long.mid: a damaged MIDI file (track 1: a time written in more than 4 bytes, longer than a MIDI number can "
       "be)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kttest::TempDir dir;
    kttest::writeFile(dir / c.name, c.bytes);
    const kttest::RunResult r = convert(dir.path(), {c.name, "KTOUT.SND"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "ktsuite-convert: " + c.says + "\n");
    expectTidyLines(r, c.what);
  }
}

TEST(ConverterMessages, TheOtherProgramsQuoteNamesAlike) {
  kttest::TempDir dir;
  kttest::RunOptions o;
  o.args = {"A\nB\x1b[2J"};
  o.cwd = dir.path();
  const kttest::RunResult r = kttest::run("tuneplay", o);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "El fichero KTA\\nB\\x1b[2J.SND no existe.");
}

// The output is written beside its place and renamed in, so a folder that
// can't be written is what fails, however writable the file itself is.
TEST(ConverterMessages, AFolderThatCantBeWrittenIsNamedAsTheReason) {
  kttest::TempDir dir;
  fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  fs::create_directory(dir / "ro");
  kttest::writeFile(dir / "ring.txt", "r:d=4:c");
  kttest::writeFile(dir / "ro" / "KTKEEP.SND", record(440, 10));
  fs::permissions(dir / "ro" / "KTKEEP.SND",
                  fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec);
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  kttest::RunOptions o;
  o.cwd = dir.path();
  std::string program = "ktsuite-convert";
  o.args = {"ring.txt", "ro/KTKEEP.SND"};
  if (geteuid() == 0) {  // root writes into any folder: the converter runs as nobody
    program = "/usr/bin/setpriv";
    o.args.insert(o.args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                   kttest::programPath("ktsuite-convert").string()});
  }
  const kttest::RunResult r = kttest::run(program, o);
  fs::permissions(dir / "ro", fs::perms::owner_all);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err,
            "ktsuite-convert: ro/KTKEEP.SND: its folder ro can't be written (Permission denied), and the file is "
            "made there and renamed in\n");
  EXPECT_EQ(kttest::readFile(dir / "ro" / "KTKEEP.SND"), record(440, 10));
}

// 700 notes of 65535 ms, 12 h 44 min: more than a WAV file's 4 GB hold.
TEST(ConverterMessages, AWavFileTooLongIsRefusedBeforeAByteIsWritten) {
  kttest::TempDir dir;
  std::string melody;
  for (int i = 0; i < 700; ++i) melody += record(440, -1);
  kttest::writeFile(dir / "KTLONG.SND", melody);
  for (const std::string out : {"long.wav", "-"}) {
    SCOPED_TRACE(out);
    const kttest::RunResult r = convert(dir.path(), {"-t", "wav", "KTLONG.SND", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ktsuite-convert: " + std::string(out == "-" ? "standard output" : out) +
                         ": 12:44:34 of sound, more than a WAV file holds (4 GB, 12:25:39)\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(filesIn(dir.path()).size(), 1u) << "something was written";
  }
}

// Things that went well but are worth a word: one line each, status 0.
TEST(ConverterMessages, NoticesSayWhatWasChanged) {
  const struct {
    const char* what;
    std::string in, bytes, out;
    std::string says;  // the whole of standard error
  } cases[] = {
      {"a tone above what a MIDI key reaches", "KTHIGH.SND",
       record(16000, 100) + record(14080, 100) + record(440, 100) + record(20000, 5), "high.mid",
       "high.mid: 2 tones lie above 14080 Hz, the highest a MIDI key and its bend reach, and are written at 14080 Hz"},
      {"notes above and below the editor's range", "ring.txt", "r:d=4,o=9:b,a,c0,8a4", "KTRING.SND",
       "ring.txt: 3 notes lie outside the editor's 19..8570 Hz, kept at its nearest end"},
      {"tones that are no notes", "KTODD.SND", record(440, 100) + record(452, 100) + record(10, 50) + record(600, 100),
       "odd.txt",
       "odd.txt: 2 of 3 tones are more than 25 cents from the nearest note, as the speaker's pitches are not all "
       "notes"},
      {"several ringtones", "rings.txt", "one:d=4:c\ntwo:d=4:d\n", "KTR.SND",
       "rings.txt: 2 ringtones, one a line: the first is taken (--index N takes another)"},
      {"a file of independent patterns", "p.mid",
       text(midibytes::file(2, 500, {Track().on(0, 69).off(9, 69).end(0), Track().on(0, 72).off(9, 72).end(0)})),
       "KTP.SND",
       "p.mid: a MIDI file of format 2 (2 independent patterns): the first is taken (--track N takes another)"},
      {"a name tunedit doesn't open", "ring.txt", "r:d=4:c", "SONG.SND",
       "SONG.SND: tunedit opens melodies named KTNAME.SND (tunedit SONG opens KTSONG.SND, not this file)"},
      {"a name in other letters than tunedit makes", "ring.txt", "r:d=4:c", "ktsong.snd",
       "ktsong.snd: tunedit opens melodies named KTNAME.SND (tunedit song opens KTsong.SND, not this file)"},
      {"a name tunedit opens", "ring.txt", "r:d=4:c", "KTsong.SND", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kttest::TempDir dir;
    kttest::writeFile(dir / c.in, c.bytes);
    const kttest::RunResult r = convert(dir.path(), {c.in, c.out});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, c.says.empty() ? "" : "ktsuite-convert: " + c.says + "\n");
    EXPECT_TRUE(fs::exists(dir / c.out));
  }
}

}  // namespace
