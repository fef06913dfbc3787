/*
 * Wraps the POSIX calls for child processes in helpers with bounded waits, and reads the kernel's
 * I/O count for this process. stopProcess relies on waitForExit both to see whether the child has
 * gone and to reap it.
 */
#include "support/processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

namespace kttest {

std::string findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    // An empty entry in PATH stands for the current directory.
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

int waitForExit(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // waitpid has reaped the child by now, so a second wait for the same pid gives -2.
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (r < 0) return -2;
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

void stopProcess(pid_t pid) {
  kill(pid, SIGTERM);
  if (waitForExit(pid, std::chrono::milliseconds(3000)) == -1) {
    kill(pid, SIGKILL);
    waitForExit(pid, std::chrono::milliseconds(3000));
  }
}

long readCalls() {
  static long ownReads = 0;  // one a call: the count is taken before that read counts
  const int fd = open("/proc/self/io", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[512] = {};
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  // The first call subtracts 0 and the second 1, the read made by the first.
  const long before = ownReads++;
  const char* at = n > 0 ? std::strstr(text, "syscr: ") : nullptr;
  return at ? std::strtol(at + 7, nullptr, 10) - before : -1;
}

}  // namespace kttest
