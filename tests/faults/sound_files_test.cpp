// The long writers: a KT_SOUND_WAV recording and the converter's output are
// written beside their names and put in place at the end, so that an earlier
// file stays whole until then; a caught signal ends them cleanly, a killed
// run's temporary goes with the next run into the same file, and a full
// disk stops the writing at its first failure, with one line and status 1.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <sys/resource.h>

#include <csignal>

#include "scratch_fs.h"
#include "support/run_program.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

const std::string kEarlier = "an earlier recording, the user's";

std::string demo() { return kttest::readFile(fs::path(KT_SOURCE_DIR) / "examples" / "KTDEMO.SND"); }

std::string record(int hz, int ms) {
  std::string r;
  for (const int v : {hz, ms, 418, 428}) {
    r += static_cast<char>(v & 0xFF);
    r += static_cast<char>((v >> 8) & 0xFF);
  }
  return r;
}

// Half an hour of notes: long enough to be stopped in the middle.
std::string longMelody() {
  std::string m;
  for (int i = 0; i < 210; ++i) m += record(300 + i, 8560);
  return m;
}

// The frames of a WAV file whose header counts exactly the samples it
// holds, as an outside reader sees them; -1 when it is no such file.
long long wavFrames(const fs::path& file) {
  SF_INFO info{};
  SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
  if (!f) return -1;
  sf_close(f);
  const std::string bytes = kttest::readFile(file);
  const auto field = [&](size_t at) {
    return static_cast<long long>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                  static_cast<uint8_t>(bytes[at + 2]) << 16 |
                                  static_cast<long long>(static_cast<uint8_t>(bytes[at + 3])) << 24);
  };
  if (bytes.size() < 44 || field(40) != static_cast<long long>(bytes.size()) - 44 || field(4) != field(40) + 36)
    return -1;
  return info.frames;
}

struct Place {
  kttest::TempDir top;
  fs::path wav = top / "rec.wav";
  Place() {
    kttest::writeFile(top / "KTDEMO.SND", demo());
    kttest::writeFile(top / "KTLONG.SND", longMelody());
    kttest::writeFile(wav, kEarlier);
  }
};

kttest::RunResult recording(const Place& p, const std::string& program, const std::vector<std::string>& args,
                            std::map<std::string, std::string> env, kttest::SignalPlan signal = {}) {
  kttest::RunOptions o;
  o.args = args;
  o.cwd = p.top.path();
  o.env = std::move(env);
  o.env["KT_SOUND_WAV"] = p.wav.string();
  o.signal = signal;
  return kttest::run(program, o);
}

TEST(SoundWav, ARunReplacesAnEarlierRecordingOnlyAtItsEnd) {
  Place p;
  const auto r = recording(p, "tuneplay", {"DEMO"}, {});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_GT(wavFrames(p.wav), 0);
  EXPECT_TRUE(kttest::temporariesIn(p.top.path()).empty());
}

// Killed outright the earlier file stays, beside the killed run's
// temporary, which the next recording into it removes; a caught signal ends
// the recording with what was played, its header right.
TEST(SoundWav, AKilledRunLeavesTheEarlierRecording) {
  for (const int signal : {SIGKILL, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    Place p;
    const fs::path ready = p.top / "ready.png";
    const auto r =
        recording(p, "tunedit", {"DEMO"}, {{"KT_KEYS", "S snap:" + ready.string() + " await:never"}}, {signal, ready});
    EXPECT_EQ(r.status, 128 + signal) << r.err;
    if (signal == SIGKILL) {
      EXPECT_EQ(kttest::readFile(p.wav), kEarlier);
      EXPECT_EQ(kttest::temporariesIn(p.top.path()).size(), 1u);
    } else {
      const std::string first = demo().substr(0, 8);
      const int ms = static_cast<uint8_t>(first[2]) | static_cast<uint8_t>(first[3]) << 8;
      EXPECT_EQ(wavFrames(p.wav), 48 * ms) << "the demo's first note, played by S";
      EXPECT_TRUE(kttest::temporariesIn(p.top.path()).empty());
    }
    EXPECT_EQ(recording(p, "tuneplay", {"DEMO"}, {}).status, 0);
    EXPECT_GT(wavFrames(p.wav), 48 * 1000);
    EXPECT_TRUE(kttest::temporariesIn(p.top.path()).empty());
  }
}

// A limit on the size of files the run may write: the same EFBIG a full
// quota gives, and one that even root meets.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : ignored_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, ignored_);
  }

 private:
  rlimit saved_{};
  void (*ignored_)(int);
};

// A recording that can't be written: one line, status 1, the earlier file
// as it was, no temporary.
TEST(SoundWav, AFailedRecordingIsSaidAndFailsTheRun) {
  Place p;
  kttest::RunResult r;
  {
    FileSizeLimit limit(64 * 1024);  // the demo's recording is some hundreds of KB
    r = recording(p, "tuneplay", {"DEMO"}, {});
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(r.err.rfind("tuneplay: KT_SOUND_WAV: can't write " + p.wav.string(), 0), 0u) << r.err;
  EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
  EXPECT_EQ(kttest::readFile(p.wav), kEarlier);
  EXPECT_TRUE(kttest::temporariesIn(p.top.path()).empty());
}

// KT_FAULT is for the program's own files: the recording, through which a
// test watches a run whose saves fail, is left alone.
TEST(SoundWav, InjectedFaultsLeaveTheRecordingAlone) {
  Place p;
  const auto r = recording(p, "tunedit", {"DEMO"}, {{"KT_KEYS", "S Up q Esc"}, {"KT_FAULT", "create,record:1,commit"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("injected fault"), std::string::npos) << "the save failed";
  EXPECT_GT(wavFrames(p.wav), 0);
}

kttest::RunResult convert(const Place& p, std::map<std::string, std::string> env, kttest::SignalPlan signal = {}) {
  kttest::RunOptions o;
  o.args = {"KTLONG.SND", "out.wav"};
  o.cwd = p.top.path();
  o.env = std::move(env);
  o.signal = signal;
  return kttest::run("ktsuite-convert", o);
}

// The converter in the middle of a long WAV: a caught signal removes its
// temporary and ends it with the signal's status; a SIGKILL's temporary
// goes with its next run into the same file.
TEST(ConverterEnd, ASignalLeavesNoTemporaryAndTheEarlierFile) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
    SCOPED_TRACE(signal);
    Place p;
    kttest::writeFile(p.top / "out.wav", kEarlier);
    const auto r = convert(p, {}, {signal, p.top / ".out.wav.*", std::chrono::milliseconds(20)});
    EXPECT_EQ(r.status, 128 + signal) << r.err;
    EXPECT_EQ(kttest::readFile(p.top / "out.wav"), kEarlier);
    EXPECT_EQ(kttest::temporariesIn(p.top.path()).size(), signal == SIGKILL ? 1u : 0u);
    fs::remove(p.top / "KTLONG.SND");
    kttest::writeFile(p.top / "KTLONG.SND", demo());
    EXPECT_EQ(convert(p, {}).status, 0);
    EXPECT_GT(wavFrames(p.top / "out.wav"), 0);
    EXPECT_TRUE(kttest::temporariesIn(p.top.path()).empty());
  }
}

// A write that fails stops the rendering there: the sound log ends at the
// note whose samples could not be written, not at the melody's end.
TEST(ConverterEnd, AFailedWriteStopsTheRendering) {
  Place p;
  const auto r = convert(p, {{"KT_FAULT", "record:4"}, {"KT_SOUND_LOG", (p.top / "sound.log").string()}});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("injected fault"), std::string::npos) << r.err;
  const std::string log = kttest::readFile(p.top / "sound.log");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3 * 3) << "three notes, each sound, delay and nosound";
  EXPECT_FALSE(fs::exists(p.top / "out.wav"));
  EXPECT_TRUE(kttest::temporariesIn(p.top.path()).empty());
}

// A disk that is really full, in a file system of the test's own.
TEST(ConverterEnd, AFullDiskStopsAtTheFirstFailedWrite) {
  kttest::TempDir top;
  ScratchFs scratch(top / "fs", "size=256k");
  if (!scratch.ok()) GTEST_SKIP() << "no file system of our own to fill: " << scratch.error();
  kttest::writeFile(scratch.path() / "KTLONG.SND", longMelody());
  kttest::RunOptions o;
  o.args = {"KTLONG.SND", "out.wav"};
  o.cwd = scratch.path();
  o.env = {{"KT_SOUND_LOG", (top / "sound.log").string()}};
  const auto r = kttest::run("ktsuite-convert", o);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  const std::string log = kttest::readFile(top / "sound.log");
  EXPECT_LE(std::count(log.begin(), log.end(), '\n'), 3) << "one note of 210 rendered: 820 KB fill the 256 KB";
  EXPECT_EQ(kttest::filesIn(scratch.path()), std::vector<fs::path>{scratch.path() / "KTLONG.SND"});
}

}  // namespace
}  // namespace faulttest
