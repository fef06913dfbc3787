// The printer channel "LPT1": a file or device opened for appending, or a
// command started without a shell that reads the bytes on its stdin.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/runtime.h"
#include "platform/fault_hook.h"
#include "platform/settings.h"

extern char** environ;

namespace kt {

namespace {

struct Printer {
  int fd = -1;
  pid_t child = -1;
  IoError openError;     // why the destination could not be opened for this line
  bool triedThisLine = false;
  std::string line;      // bytes since the last line feed
  int lines = 0;         // lines handed over (or failed), for KT_FAULT print:N
};

Printer g_printer;

std::string describe() {
  const Settings& s = settings();
  if (!s.printerIsCommand) return s.printerPath;
  std::string d = "printer command";
  for (const std::string& w : s.printerCommand) d += " " + w;
  return d;
}

IoError openDestination() {
  const Settings& s = settings();
  if (!s.printerIsCommand) {
    // Opened without waiting: a FIFO that nobody reads is a printer that is
    // not there (ENXIO), not one to wait for. Writes then block as usual.
    const int fd = ::open(s.printerPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return {errno, "can't open " + describe() + ": " + std::strerror(errno)};
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    g_printer.fd = fd;
    return {};
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {errno, "can't start " + describe() + ": " + std::strerror(errno)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  // The command gets SIGPIPE back: ignoring it is only this program's choice.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t pipeOnly;
  sigemptyset(&pipeOnly);
  sigaddset(&pipeOnly, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &pipeOnly);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  std::vector<char*> argv;
  for (const std::string& w : s.printerCommand) argv.push_back(const_cast<char*>(w.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[0]);
  if (rc != 0) {
    ::close(fds[1]);
    return {rc, "can't start " + describe() + ": " + std::strerror(rc)};
  }
  g_printer.fd = fds[1];
  g_printer.child = pid;
  return {};
}

IoError writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(g_printer.fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      if (e == EPIPE) return {e, describe() + " closed its input (" + std::strerror(e) + ")"};
      return {e, "can't write to " + describe() + ": " + std::strerror(e)};
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

IoError handOverLine() {
  Printer& p = g_printer;
  ++p.lines;
  IoError e;
  if (faultInjected(FaultPoint::PrintLine, p.lines)) {
    e = {EIO, "can't print line " + std::to_string(p.lines) + " on " + describe() + ": injected fault"};
  } else if (p.fd < 0) {
    e = p.openError;
  } else {
    e = writeAll(p.line);
  }
  p.line.clear();
  p.triedThisLine = false;
  return e;
}

}  // namespace

IoError printerWrite(std::string_view bytes) {
  Printer& p = g_printer;
  IoError first;
  for (char c : bytes) {
    if (p.fd < 0 && !p.triedThisLine) {
      p.openError = openDestination();
      p.triedThisLine = true;
    }
    p.line.push_back(c);
    if (c == '\n') {
      IoError e = handOverLine();
      if (e && !first) first = e;
    }
  }
  return first;
}

void finishPrinter() {
  Printer& p = g_printer;
  if (p.fd >= 0) {
    if (!p.line.empty()) writeAll(p.line);
    ::close(p.fd);
    p.fd = -1;
  }
  if (p.child > 0) {
    int status = 0;
    while (waitpid(p.child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // A program run again in the same process starts with a fresh channel.
  p = Printer{};
}

}  // namespace kt
