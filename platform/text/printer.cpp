// The printer channel "LPT1": a file or device opened for appending, or a
// command started without a shell that reads the bytes on its stdin. Each
// job (one listing) opens the destination at its first byte and closes it at
// its end, so that a spooler such as lp sends it at once.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/process/fault_hook.h"
#include "platform/process/host.h"
#include "platform/process/runtime.h"
#include "platform/process/settings.h"
#include "platform/text/cp437.h"

extern char** environ;

namespace kt {

namespace {

struct Printer {
  int fd = -1;
  pid_t child = -1;
  // A command's end of the pipe, kept open here as well: what is still in
  // the pipe once the command has ended is what it left unread.
  int commandInput = -1;
  int commandEnded = -1;  // pidfd of the command, readable once it has ended
  bool reaped = false;    // waited for already; its status is kept
  int status = 0;
  IoError openError;  // why the destination could not be opened for this line
  bool triedThisLine = false;
  std::string line;  // bytes since the last line feed
  int lines = 0;     // lines handed over (or failed), for KT_FAULT print:N
};

Printer g_printer;

int openPidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  errno = ENOSYS;
  return -1;
#endif
}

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
  if (!canRunCommands()) return {ENOSYS, "can't start " + describe() + ": " + std::strerror(ENOSYS)};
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
  if (rc != 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {rc, "can't start " + describe() + ": " + std::strerror(rc)};
  }
  g_printer.fd = fds[1];
  g_printer.child = pid;
  g_printer.commandInput = fds[0];
  g_printer.commandEnded = openPidfd(pid);
  if (g_printer.commandEnded < 0) {
    const int e = errno;
    printerEndJob();
    return {e, "can't watch " + describe() + ": " + std::strerror(e)};
  }
  // Writes never block: a command that ends while the pipe is full must not
  // hold the editor for good, since this end of the pipe is still open.
  const int flags = ::fcntl(fds[1], F_GETFL);
  if (flags >= 0) ::fcntl(fds[1], F_SETFL, flags | O_NONBLOCK);
  return {};
}

bool commandHasEnded() {
  if (g_printer.commandEnded < 0) return false;
  pollfd ended{g_printer.commandEnded, POLLIN, 0};
  return ::poll(&ended, 1, 0) > 0;
}

IoError closedInput() { return {EPIPE, describe() + " closed its input (" + std::strerror(EPIPE) + ")"}; }

// Waits until the pipe takes more or the command has ended; false then.
bool waitForRoom() {
  pollfd fds[2] = {{g_printer.fd, POLLOUT, 0}, {g_printer.commandEnded, POLLIN, 0}};
  while (::poll(fds, g_printer.commandEnded >= 0 ? 2 : 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return (fds[1].revents & POLLIN) == 0 && (fds[0].revents & POLLOUT) != 0;
}

// Waits for the command once; its exit status is kept.
void reapCommand() {
  Printer& p = g_printer;
  if (p.child <= 0 || p.reaped) return;
  while (waitpid(p.child, &p.status, 0) < 0 && errno == EINTR) {}
  p.reaped = true;
}

IoError failedStatus(int status) {
  if (WIFSIGNALED(status)) return {EIO, describe() + " was ended by signal " + std::to_string(WTERMSIG(status))};
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return {EIO, describe() + " failed with exit status " + std::to_string(WEXITSTATUS(status))};
  return {};
}

// A command that ended while it was being fed: its exit status tells why,
// if it tells anything.
IoError endedCommand() {
  reapCommand();
  if (IoError e = failedStatus(g_printer.status)) return e;
  return closedInput();
}

// How a command's job went, from its exit status and what it left unread.
IoError commandOutcome() {
  reapCommand();
  if (IoError e = failedStatus(g_printer.status)) return e;
  int unread = 0;
  if (::ioctl(g_printer.commandInput, FIONREAD, &unread) == 0 && unread > 0)
    return {EPIPE, describe() + " ended without reading the last " + std::to_string(unread) + " bytes"};
  return {};
}

IoError writeAll(std::string_view bytes) {
  // A command that has ended takes nothing more, though its pipe might.
  if (!bytes.empty() && commandHasEnded()) return endedCommand();
  while (!bytes.empty()) {
    const ssize_t n = ::write(g_printer.fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        if (!waitForRoom()) return endedCommand();
        continue;
      }
      const int e = errno;
      if (e == EPIPE) return closedInput();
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

IoError writeToPrinter(std::string_view bytes, bool asUtf8) {
  Printer& p = g_printer;
  IoError first;
  for (char c : bytes) {
    if (p.fd < 0 && !p.triedThisLine) {
      p.openError = openDestination();
      p.triedThisLine = true;
    }
    // In UTF-8 a line still ends at its line feed, which stays one byte.
    if (settings().printerUtf8 && !asUtf8) appendUtf8(p.line, unicodeOfCp437(static_cast<uint8_t>(c)));
    else p.line.push_back(c);
    if (c == '\n') {
      IoError e = handOverLine();
      if (e && !first) first = e;
    }
  }
  return first;
}

}  // namespace

IoError printerWrite(std::string_view bytes) { return writeToPrinter(bytes, false); }

IoError printerWriteText(std::string_view utf8) {
  if (settings().printerUtf8) return writeToPrinter(utf8, true);
  return writeToPrinter(nameOnScreen(utf8), false);
}

IoError printerEndJob() {
  Printer& p = g_printer;
  IoError e;
  if (p.fd >= 0) {
    if (!p.line.empty()) e = writeAll(p.line);
    if (::close(p.fd) != 0 && errno != EINTR && !e) {
      const int code = errno;
      e = {code, "can't finish printing on " + describe() + ": " + std::strerror(code)};
    }
    p.fd = -1;
  }
  p.line.clear();
  p.triedThisLine = false;
  p.openError = {};
  if (p.child > 0) {
    IoError outcome = commandOutcome();
    if (!e) e = outcome;
    p.child = -1;
    p.reaped = false;
  }
  for (int* fd : {&p.commandInput, &p.commandEnded}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  return e;
}

void finishPrinter() {
  printerEndJob();
  // A program run again in the same process starts with a fresh channel.
  g_printer = Printer{};
}

}  // namespace kt
