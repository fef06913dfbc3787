/*
 * Starts Xvfb with a pipe on which it reports the display number it chose, and keeps its pid until
 * stop ends it.
 */
#include "support/x_server.h"

#include <fcntl.h>
#include <unistd.h>

#include "support/processes.h"
#include "support/run_program.h"

namespace kttest {

bool XServer::start(std::string& error, int width, int height) {
  const std::string exe = findOnPath("Xvfb");
  if (exe.empty()) {
    error = "Xvfb is not installed";
    return false;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    error = "pipe failed";
    return false;
  }
  // Only the read end closes on exec; the server needs the write end for its answer.
  fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  pid_ = fork();
  if (pid_ == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    execl(exe.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  // With this copy closed, a server that dies early ends the read at once, not after 20 seconds.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    error = "fork failed";
    return false;
  }
  const std::string number = readOneLine(fds[0], 20);
  if (number.empty()) {
    error = "Xvfb did not start";
    stop();
    return false;
  }
  display_ = ":" + number;
  return true;
}

void XServer::stop() {
  if (pid_ > 0) stopProcess(pid_);
  // Forgetting the pid makes a second stop, such as the destructor's, do nothing.
  pid_ = -1;
}

}  // namespace kttest
