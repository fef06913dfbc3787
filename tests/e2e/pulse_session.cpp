/*
 * Runs a PulseAudio server and a parec recorder as child processes inside one temporary directory,
 * and keeps track of how the recording grows. A session goes from start to startRecording, then
 * stopRecording before the next startRecording. While parec writes its file, a watcher thread
 * notes the time and sample count of each growth step under the mutex. Counts, waits and arrival
 * times come from those notes, while the samples themselves are read from the file.
 */
#include "pulse_session.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "support/run_program.h"

namespace e2e {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kRate = 48000;

// A successful connect shows that the server is listening, which the mere presence of the socket
// file would not. The connection is closed at once.
bool acceptsClients(const fs::path& socket) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The copy stops one byte short, so the zero-initialised last byte still ends the path.
  std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// The children stop before the directory is removed, because their sockets, logs and recordings
// lie in it. The directory is empty when start was never called or could not create one, and then
// nothing is removed.
PulseSession::~PulseSession() {
  recorder_.stop();
  watching_ = false;
  if (watcher_.joinable()) watcher_.join();
  server_.stop();
  if (!dir_.empty()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
}

std::string PulseSession::missingTools() {
  std::string missing;
  for (const char* tool : {"pulseaudio", "parec"})
    if (findOnPath(tool).empty()) missing += std::string(missing.empty() ? "" : ", ") + tool;
  return missing;
}

std::map<std::string, std::string> PulseSession::serverEnv() const {
  return {{"HOME", (dir_ / "home").string()},           {"PULSE_RUNTIME_PATH", (dir_ / "run").string()},
          {"XDG_RUNTIME_DIR", (dir_ / "run").string()}, {"PULSE_STATE_PATH", (dir_ / "state").string()},
          {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},    {"DISPLAY", ""}};
}

std::map<std::string, std::string> PulseSession::clientEnv() const {
  std::map<std::string, std::string> env = serverEnv();
  // The empty DISPLAY is meant for the server; a client may need a window, and a caller that wants
  // none sets it itself.
  env.erase("DISPLAY");
  env["PULSE_SERVER"] = "unix:" + socket_.string();
  env["SDL_AUDIODRIVER"] = "pulseaudio";
  return env;
}

bool PulseSession::start(std::string& error) {
  // mkdtemp writes the final name into this array, so it can't be a string literal.
  char pattern[] = "/tmp/kt-pulse-XXXXXX";
  if (!mkdtemp(pattern)) {
    error = "no temporary directory";
    return false;
  }
  dir_ = pattern;
  for (const char* sub : {"home", "run", "state"}) fs::create_directories(dir_ / sub);
  fs::permissions(dir_ / "run", fs::perms::owner_all, fs::perm_options::replace);
  socket_ = dir_ / "native";
  {
    std::ofstream config(dir_ / "server.pa");
    config << "load-module module-native-protocol-unix auth-anonymous=1 socket=" << socket_.string()
           << "\n"
           // A sink that rewinds has posted to its monitor what it then
           // renders again: the recording would hold sound twice, or gaps,
           // that nobody heard.
           << "load-module module-null-sink sink_name=kt rate=48000 channels=1 format=s16le norewinds=1\n"
           << "set-default-sink kt\n";
  }
  // Real-time scheduling where it is allowed (as root): a busy machine
  // should not make the server itself late.
  const std::vector<std::string> args = {"-n",
                                         "--daemonize=no",
                                         "--system=no",
                                         "--exit-idle-time=-1",
                                         "--disallow-exit",
                                         "--use-pid-file=no",
                                         "--log-target=stderr",
                                         "--high-priority=yes",
                                         "--realtime=yes",
                                         "-F",
                                         (dir_ / "server.pa").string()};
  if (!server_.start(findOnPath("pulseaudio"), args, serverEnv(), dir_, dir_ / "server.out", dir_ / "server.err")) {
    error = "cannot start pulseaudio";
    return false;
  }
  // The wait also ends when the server exits, so a failed start is reported without using up the
  // 20 s. The second check tells the two endings apart.
  if (!pollUntil([&] { return acceptsClients(socket_) || !server_.running(); }, 20s) || !server_.running()) {
    error = "pulseaudio did not come up: " + kttest::readFile(dir_ / "server.err");
    return false;
  }
  return true;
}

// A running recording must be stopped first: assigning to a watcher thread that is still joinable
// would terminate the program. Each recording gets a new file name, and the growth notes are
// cleared before the watcher starts, so counts begin at zero.
bool PulseSession::startRecording(std::string& error) {
  recording_ = dir_ / ("monitor-" + std::to_string(++recordings_) + ".raw");
  {
    std::lock_guard<std::mutex> lock(mutex_);
    growth_.clear();
  }
  std::map<std::string, std::string> env = clientEnv();
  // A short latency: the monitor hands over what the sink renders at once.
  const std::vector<std::string> args = {"-d",           "kt.monitor", "--format=s16le",   "--rate=48000",
                                         "--channels=1", "--raw",      "--latency-msec=5", recording_.string()};
  if (!recorder_.start(findOnPath("parec"), args, env, dir_, dir_ / "parec.out", dir_ / "parec.err")) {
    error = "cannot start parec";
    return false;
  }
  watching_ = true;
  watcher_ = std::thread([this] { watchRecording(); });
  // Waits for 4800 samples, a tenth of a second, so that what is played next has recorded silence
  // before it.
  if (!waitForSamples(kRate / 10, 20s)) {
    error = "parec recorded nothing: " + kttest::readFile(dir_ / "parec.err");
    return false;
  }
  return true;
}

void PulseSession::watchRecording() {
  size_t last = 0;
  while (watching_) {
    std::error_code ec;
    const auto bytes = fs::file_size(recording_, ec);
    // A file that does not exist yet counts as zero samples, which equals the initial last and
    // adds no note. Half a sample at the end is rounded away.
    const size_t samples = ec ? 0 : static_cast<size_t>(bytes / 2);
    if (samples != last) {
      std::lock_guard<std::mutex> lock(mutex_);
      growth_.push_back({Clock::now(), samples});
      last = samples;
    }
    std::this_thread::sleep_for(1ms);
  }
}

size_t PulseSession::recordedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return growth_.empty() ? 0 : growth_.back().samples;
}

bool PulseSession::waitForSamples(size_t count, std::chrono::milliseconds timeout) const {
  return pollUntil([&] { return recordedCount() >= count; }, timeout);
}

// Reads the whole file anew, so it also works during a recording and may return more samples than
// the watcher has noted. An odd last byte is dropped.
std::vector<int16_t> PulseSession::recorded() const {
  const std::string bytes = kttest::readFile(recording_);
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  return s;
}

Clock::time_point PulseSession::arrival(size_t index) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (growth_.empty()) return Clock::now();
  // A step of the file's growth brought the samples after the one before it,
  // which came in at the sample rate over the step's span.
  for (size_t i = 0; i < growth_.size(); ++i) {
    // The step's count must exceed the index: 4800 samples hold the indexes up to 4799.
    if (growth_[i].samples <= index) continue;
    const size_t behind = growth_[i].samples - index;
    // With 4800 samples noted at time t, index 4320 is 480 samples behind and so arrived 10 ms
    // before t.
    return growth_[i].at - std::chrono::nanoseconds(static_cast<int64_t>(behind) * 1'000'000'000 / kRate);
  }
  return growth_.back().at;
}

void PulseSession::stopRecording(size_t more, std::chrono::milliseconds timeout) {
  // The target is fixed from the count at the call. A timeout is not reported; the recorder is
  // stopped either way.
  waitForSamples(recordedCount() + more, timeout);
  recorder_.stop();
  watching_ = false;
  if (watcher_.joinable()) watcher_.join();
}

}  // namespace e2e
