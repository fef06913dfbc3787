// Child processes that tests run beside the program under test: finding
// them on PATH, waiting for them with a deadline, stopping them; and the
// read calls of this process.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <string>

namespace kttest {

// The executable of that name on PATH, or "" when there is none.
std::string findOnPath(const std::string& name);

// The exit status (128 + signal for a signal); -1 when still running at the
// deadline, -2 when pid is no child of ours.
int waitForExit(pid_t pid, std::chrono::milliseconds timeout);

// SIGTERM, then SIGKILL, with bounded waits.
void stopProcess(pid_t pid);

// The read system calls this process has made (the kernel's count in
// /proc/self/io), less those of this function's own calls: the difference
// of two calls is what was read between them. -1 when the kernel keeps no count.
long readCalls();

}  // namespace kttest
