// Settings with values that can't be used: each program refuses them with
// one line on standard error and status 2, before it does anything.
#include <gtest/gtest.h>

#include "editor_in_process.h"
#include "support/run_program.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

// One refusal: the variable to set, its value and what the message has to say. The label only
// serves to find the case in a failure trace.
struct BadSetting {
  const char* label;
  std::string name, value;
  // Looked for as a substring of standard error. It is the variable's name where that is enough,
  // or the part of the message that tells one reason from another: "Right*0" must be answered with
  // "TOKEN*N".
  std::string mentions;  // what the refusal must name
  // False where KT_HEADLESS itself is the bad value, and for the cases that must be refused in
  // window mode too.
  bool headless = true;
};

// The directory must exist while the cases run, since some of them name it as the file to write,
// which has to fail because it is a directory.
std::vector<BadSetting> badSettings(const fs::path& dir) {
  // Not even the first folder of this path exists, so a file can't be created there.
  const std::string missing = (dir / "no" / "such" / "dir" / "file").string();
  return {
      {"HeadlessWord", "KT_HEADLESS", "yes", "KT_HEADLESS", false},
      {"HeadlessTwo", "KT_HEADLESS", "2", "KT_HEADLESS", false},
      {"HeadlessBlank", "KT_HEADLESS", " 1", "KT_HEADLESS", false},
      {"HeadlessLineEnd", "KT_HEADLESS", "1\n", "KT_HEADLESS", false},
      {"HeadlessControlBytes", "KT_HEADLESS", "1\x01\x1f\x7f\xab", "not \"1\\x01\\x1f\\x7f\\xab\"", false},
      {"KeysInWindowMode", "KT_KEYS", "Esc", "needs KT_HEADLESS=1", false},
      {"KeysUnknownName", "KT_KEYS", "Esc Bogus", "\"Bogus\""},
      {"KeysByteTooBig", "KT_KEYS", "#256", "#N needs N in 0..255"},
      {"KeysRepeatZero", "KT_KEYS", "Right*0", "TOKEN*N"},
      {"KeysRepeatTooMany", "KT_KEYS", "Right*1000001", "TOKEN*N"},
      {"KeysPauseWord", "KT_KEYS", "pause:soon", "pause:MS"},
      {"KeysPauseTooLong", "KT_KEYS", "pause:99999999999", "pause:MS"},
      {"KeysSnapWithoutPath", "KT_KEYS", "snap:", "snap:PATH"},
      {"KeysUnterminatedText", "KT_KEYS", "\"abc", "unterminated"},
      {"KeysNotInCodePage", "KT_KEYS", "\"\xe2\x82\xac\"", "code page 437"},
      {"KeysNotUtf8", "KT_KEYS", "\xff", "unknown key name"},
      {"KeysNotUtf8InText", "KT_KEYS", "\"a\xff\"", "malformed UTF-8"},
      {"KeysTextOverLines", "KT_KEYS", "\"a\nb\xe2\x82\xac\"", "code page 437"},
      // Repeats that would fill the memory: 9 times a million keys of two bytes.
      {"KeysTooMany", "KT_KEYS",
       [] {
         std::string keys;
         // Nine repeats make 9 * 1000000 * 2 = 18000000 bytes, over the limit of 16777216; eight
         // would make 16000000 and pass. Each single repeat is within its own limit, so only the
         // total can be refused.
         for (int i = 0; i < 9; ++i) keys += "Right*1000000 ";
         return keys;
       }(),
       "more than 16777216 key bytes"},
      {"KeysModifierWithoutCode", "KT_KEYS", "Ctrl+1", "no code with that modifier"},
      {"SeedEmpty", "KT_SEED", "", "KT_SEED"},
      {"SeedWord", "KT_SEED", "abc", "KT_SEED"},
      {"SeedNegative", "KT_SEED", "-1", "KT_SEED"},
      {"SeedTooBig", "KT_SEED", "18446744073709551616", "KT_SEED"},
      {"SeedTwoLines", "KT_SEED", "1\n2", "KT_SEED"},
      {"SoundLogEmpty", "KT_SOUND_LOG", "", "KT_SOUND_LOG"},
      {"SoundLogMissingDirectory", "KT_SOUND_LOG", missing, "KT_SOUND_LOG"},
      {"SoundLogIsADirectory", "KT_SOUND_LOG", dir.string(), "KT_SOUND_LOG"},
      {"SoundWavEmpty", "KT_SOUND_WAV", "", "KT_SOUND_WAV"},
      {"SoundWavMissingDirectory", "KT_SOUND_WAV", missing, "KT_SOUND_WAV"},
      {"SoundWavIsADirectory", "KT_SOUND_WAV", dir.string(), "KT_SOUND_WAV"},
      {"PrinterEmpty", "KT_PRINTER", "", "KT_PRINTER"},
      {"PrinterBarOnly", "KT_PRINTER", "|", "KT_PRINTER"},
      {"PrinterBarBlanks", "KT_PRINTER", "|  \t ", "KT_PRINTER"},
      {"PrinterEncodingUnknown", "KT_PRINTER_ENCODING", "latin1", "KT_PRINTER_ENCODING must be cp437 or utf-8"},
      {"PrinterEncodingUpperCase", "KT_PRINTER_ENCODING", "UTF-8", "KT_PRINTER_ENCODING"},
      {"PrinterEncodingEmpty", "KT_PRINTER_ENCODING", "", "KT_PRINTER_ENCODING"},
      {"RecoveryDirEmpty", "KT_RECOVERY_DIR", "", "KT_RECOVERY_DIR"},
      {"FaultUnknown", "KT_FAULT", "explode", "KT_FAULT"},
      {"FaultRecordZero", "KT_FAULT", "record:0", "KT_FAULT"},
      {"FaultRecordNoNumber", "KT_FAULT", "record:", "KT_FAULT"},
      {"FaultPrintNegative", "KT_FAULT", "print:-1", "KT_FAULT"},
      {"FaultEmptyItem", "KT_FAULT", "create,,commit", "KT_FAULT"},
      {"FaultHugeNumber", "KT_FAULT", "record:99999999999", "KT_FAULT"},
      {"FaultUpperCase", "KT_FAULT", "CREATE", "KT_FAULT"},
      {"FaultLineEnd", "KT_FAULT", "commit\nrm -rf", "KT_FAULT"},
      {"ScaleZero", "KT_SCALE", "0", "KT_SCALE"},
      {"ScaleTooBig", "KT_SCALE", "17", "KT_SCALE"},
      {"ScaleWord", "KT_SCALE", "big", "KT_SCALE"},
      {"ScaleNegative", "KT_SCALE", "-2", "KT_SCALE"},
      {"ScaleInWindowMode", "KT_SCALE", "2x", "KT_SCALE", false},
      {"ScalingUnknown", "KT_SCALING", "smooth", "KT_SCALING"},
      {"ScalingUpperCase", "KT_SCALING", "SHARP", "KT_SCALING"},
      {"ScalingInWindowMode", "KT_SCALING", "", "KT_SCALING", false},
  };
}

TEST(BadSettings, EachProgramRefusesWithOneLineAndStatus2) {
  // Kept apart from the directories the programs run in, so that one check at the end shows that
  // no case wrote into it.
  kttest::TempDir probe;
  for (const std::string program : {"paint", "tunedit", "tuneplay", "ktsuite-convert"}) {
    for (const BadSetting& c : badSettings(probe.path())) {
      SCOPED_TRACE(program + " " + c.label);
      // A new directory for each case, so that a file left by one can't be blamed on the next.
      kttest::TempDir dir;
      // The length is given because the bytes contain a zero, where a plain C string would end.
      kttest::writeFile(dir / "KTSONG.SND", std::string("\xB8\x01\xFA\x00\xA2\x01\xAC\x01", 8));
      kttest::RunOptions o;
      o.args = {"SONG"};
      // The converter takes an input and an output file; had it run, song.mid would turn up in the
      // listing below.
      if (program == "ktsuite-convert") o.args = {"KTSONG.SND", "song.mid"};
      o.cwd = dir.path();
      o.headless = c.headless;
      o.timeoutSeconds = 20;
      // A good key script, so that the setting under test is the only bad one. Window mode gets
      // none, because there KT_KEYS is itself refused and the message would name the wrong
      // setting.
      if (c.headless && c.name != "KT_KEYS") o.env["KT_KEYS"] = "Esc";
      // The player would play: its sound log shows whether it did.
      if (c.name != "KT_SOUND_LOG") o.env["KT_SOUND_LOG"] = (dir / "sound.log").string();
      o.env[c.name] = c.value;
      const auto r = kttest::run(program, o);
      EXPECT_FALSE(r.timedOut);
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_TRUE(r.err.starts_with(program + ": ")) << r.err;
      // Together with the next check this means one complete line. Values with a line end in them,
      // such as "1\n2", would raise the count if they were echoed raw.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      EXPECT_TRUE(r.err.ends_with("\n")) << r.err;
      EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
      // Nothing ran: no printer file, no saved melody, no sound.
      auto files = filesUnder(dir.path());
      // The count of 1 also shows that the input melody was not removed.
      EXPECT_EQ(files.erase("KTSONG.SND"), 1u);
      // The log may have been created before the refusal, but nothing may have been written to it.
      if (files.count("sound.log")) {
        EXPECT_EQ(files["sound.log"], fingerprint(""));
      }
      files.erase("sound.log");
      // The name is only read when the check fails, and then the map has a first entry.
      EXPECT_TRUE(files.empty()) << files.begin()->first;
    }
  }
  EXPECT_TRUE(fs::is_empty(probe.path()));
}

// Values at the edge of what is accepted still run.
TEST(BadSettings, TheEdgesOfGoodValuesRun) {
  // Most values here are the neighbours of refused ones: the seed is one below SeedTooBig, and
  // scales 1 and 16 lie just inside 0 and 17. The long pause stands after Esc, so it is parsed
  // without the test sitting through its 24 hours.
  const std::map<std::string, std::string> cases[] = {
      {{"KT_SEED", "18446744073709551615"}},
      {{"KT_SEED", "0"}},
      {{"KT_FAULT", ""}},
      {{"KT_FAULT", "create,record:1,commit,print:1"}},
      {{"KT_PRINTER", "|cat"}},
      {{"KT_PRINTER_ENCODING", "cp437"}},
      {{"KT_PRINTER_ENCODING", "utf-8"}},
      {{"KT_SCALE", "1"}, {"KT_SCALING", "sharp"}},
      {{"KT_SCALE", "16"}, {"KT_SCALING", "integer"}},
      {{"KT_HEADLESS", "1"}, {"KT_KEYS", "Esc pause:86400000"}},
  };
  for (const auto& env : cases) {
    // A map is sorted by name, so a case with two settings is traced by the first in that order:
    // the pause case shows up as KT_HEADLESS=1.
    SCOPED_TRACE(env.begin()->first + "=" + env.begin()->second);
    kttest::TempDir dir;
    kttest::RunOptions o;
    o.args = {"SONG"};
    o.cwd = dir.path();
    o.env = env;
    // Esc alone neither saves nor prints, so the faults asked for above are accepted but not
    // reached, and the run can still end with status 0 and no message.
    if (!o.env.count("KT_KEYS")) o.env["KT_KEYS"] = "Esc";
    const auto r = kttest::run("tunedit", o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
  }
}

}  // namespace
}  // namespace faulttest
