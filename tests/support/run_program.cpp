/*
 * Runs a program as a child over three pipes, collects its output and exit status, and supplies
 * the file helpers tests need around such a run. run prepares environment and arguments before it
 * forks; then a single poll loop feeds standard input, drains both outputs, sends the planned
 * signal and watches the deadline, and the child is reaped after the loop ends. The directory
 * helpers build on one sorted listing, which the narrower ones filter.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace kttest {

namespace fs = std::filesystem;

fs::path programPath(const std::string& name) {
  fs::path build(KT_BUILD_DIR);
  if (name == "paint" || name == "tunedit" || name == "tuneplay") return build / name / name;
  if (name == "ktsuite-convert") return build / "convert" / name;
  return build / name;
}

namespace {

// A trailing "*" makes the rest of the name a prefix: "a/.x*" is met by "a/.x.1". A parent
// directory that can't be opened counts as no match.
bool appeared(const fs::path& path) {
  const std::string name = path.filename().string();
  if (!name.ends_with("*")) return fs::exists(path);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(path.parent_path(), ec))
    if (e.path().filename().string().starts_with(name.substr(0, name.size() - 1))) return true;
  return false;
}

// True once the plan's signal has gone; at starts the delay when its file appears.
bool sendWhenDue(pid_t pid, const SignalPlan& plan, std::chrono::steady_clock::time_point& at) {
  const auto now = std::chrono::steady_clock::now();
  // A zero time point means the delay has not started. Once it has, the file is not looked at
  // again, so its removal during the delay does not cancel the signal.
  if (at == std::chrono::steady_clock::time_point{}) {
    if (!plan.whenExists.empty() && !appeared(plan.whenExists)) return false;
    at = now + plan.after;
  }
  if (now < at) return false;
  kill(pid, plan.signal);
  return true;
}

}  // namespace

RunResult run(const std::string& program, const RunOptions& o) {
  // A bare name is always a built program, never a file of that name in the current directory.
  const fs::path exe = program.find('/') == std::string::npos ? programPath(program) : fs::path(program);
  int inPipe[2], outPipe[2], errPipe[2];
  if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) throw std::runtime_error("pipe failed");

  std::vector<std::string> envStrings;
  for (const char* keep :
       {"PATH", "HOME", "TMPDIR", "LANG", "DISPLAY", "XAUTHORITY", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    // A variable the options set is skipped here, so its name stands in the environment once, with
    // the options' value.
    if (const char* v = getenv(keep); v && !o.env.count(keep)) envStrings.push_back(std::string(keep) + "=" + v);
  }
  if (o.headless && !o.env.count("KT_HEADLESS")) envStrings.push_back("KT_HEADLESS=1");
  for (const auto& [k, v] : o.env) envStrings.push_back(k + "=" + v);
  // These pointers lead into envStrings, which must be complete by now: a later push_back could
  // move the strings and leave them dangling.
  std::vector<char*> envp;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStrings{exe.string()};
  argStrings.insert(argStrings.end(), o.args.begin(), o.args.end());
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(inPipe[0], 0);
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    // The child must drop its copy of inPipe[1] in particular; holding the write end of its own
    // standard input, it would never see the end of it.
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    // _exit skips the exit handlers and stdio buffers copied from the test process. As in a shell,
    // 127 stands for a program that could not be started.
    _exit(127);
  }
  // While the parent held the write ends of the output pipes, reading them would never report an
  // end and the loop below would run until the deadline.
  close(inPipe[0]);
  close(outPipe[1]);
  close(errPipe[1]);
  // A child may exit without reading all its input. The write then fails with EPIPE instead of
  // ending the test process.
  signal(SIGPIPE, SIG_IGN);

  RunResult r;
  size_t written = 0;
  int inFd = inPipe[1];
  if (o.input.empty()) {
    close(inFd);
    inFd = -1;
  } else {
    // A blocking write of a large input could stall on a full pipe while the child stalls on
    // output nobody reads.
    fcntl(inFd, F_SETFL, O_NONBLOCK);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(o.timeoutSeconds);
  bool signalDue = o.signal.signal != 0;
  std::chrono::steady_clock::time_point signalAt{};
  bool outOpen = true, errOpen = true;
  char buf[65536];
  while (outOpen || errOpen) {
    pollfd fds[3];
    int n = 0;
    if (outOpen) fds[n++] = {outPipe[0], POLLIN, 0};
    if (errOpen) fds[n++] = {errPipe[0], POLLIN, 0};
    if (inFd >= 0) fds[n++] = {inFd, POLLOUT, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      r.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    if (signalDue) signalDue = !sendWhenDue(pid, o.signal, signalAt);
    // With a signal pending the wait is at most 2 ms, so the awaited file is noticed soon;
    // otherwise up to a second, and not past the deadline. An interrupted poll goes round again
    // with the time left worked out anew.
    if (poll(fds, n, static_cast<int>(std::min<long long>(left, signalDue ? 2 : 1000))) < 0) continue;
    for (int i = 0; i < n; ++i) {
      if (!fds[i].revents) continue;
      if (fds[i].fd == inFd) {
        ssize_t w = write(inFd, o.input.data() + written, o.input.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        // Closing the pipe gives the child its end of input. After a failed write the rest of the
        // input is given up.
        if (w < 0 || written == o.input.size()) {
          close(inFd);
          inFd = -1;
        }
        continue;
      }
      // A hangup sets revents even with no data waiting; read then returns 0, which marks that
      // stream as closed.
      ssize_t got = read(fds[i].fd, buf, sizeof buf);
      std::string& dest = fds[i].fd == outPipe[0] ? r.out : r.err;
      if (got > 0) {
        dest.append(buf, static_cast<size_t>(got));
      } else {
        (fds[i].fd == outPipe[0] ? outOpen : errOpen) = false;
      }
    }
  }
  if (inFd >= 0) close(inFd);
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by the timeout's SIGKILL gets 128 + 9 = 137.
  if (WIFEXITED(status)) r.status = WEXITSTATUS(status);
  else if (WIFSIGNALED(status)) r.status = 128 + WTERMSIG(status);
  return r;
}

TempDir::TempDir() {
  std::random_device rd;
  for (int i = 0; i < 100; ++i) {
    fs::path p = fs::temp_directory_path() / ("kttest-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    // create_directory returns false for a directory that already exists, so another's is not
    // taken over; the next round draws a new number.
    if (fs::create_directory(p)) {
      path_ = p;
      return;
    }
  }
  throw std::runtime_error("no temporary directory");
}

// The error_code overloads keep a failed removal from throwing out of the destructor.
TempDir::~TempDir() {
  std::error_code ec;
  // A test may have taken write permission away; give it back before removing.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(path_, ec);
}

// Polls in slices of 100 ms so that the deadline is checked even when nothing arrives. Bytes read
// past the line end are dropped, and text cut off by an end of file or the deadline gives "".
std::string readOneLine(int fd, int timeoutSeconds) {
  std::string text;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buf[32];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  const size_t end = text.find('\n');
  return end == std::string::npos ? "" : text.substr(0, end);
}

// Directory order is unspecified, so sorting makes results comparable between runs. Subdirectories
// are listed too, and each path includes dir.
std::vector<fs::path> filesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::exists(dir)) return files;
  for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<fs::path> temporariesIn(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const fs::path& p : filesIn(dir))
    if (p.filename().string().ends_with(".tmp")) found.push_back(p);
  return found;
}

std::vector<fs::path> shownFilesIn(const fs::path& dir) {
  std::vector<fs::path> files = filesIn(dir);
  std::erase_if(files, [](const fs::path& p) { return p.filename().string().starts_with("."); });
  return files;
}

// A file that can't be opened reads as "", the same as an empty one.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kttest
