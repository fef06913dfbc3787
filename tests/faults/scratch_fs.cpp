/*
 * Each constructor asks for the private mount namespace first and mounts its tmpfs only when that
 * is granted. The process enters the namespace once, and later instances share the outcome.
 * remount and fill then act on the mounted directory. A failed mount or remount leaves its reason
 * in error_, so ok() has to be checked before the rest is used.
 */
#include "scratch_fs.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace faulttest {

namespace {

bool writeText(const char* path, const std::string& text) {
  std::ofstream out(path);
  out << text;
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

bool privateMounts(std::string& why) {
  static int state = 0;  // 0 not tried, 1 entered, -1 refused
  static std::string reason;
  if (state == 0) {
    // Read before unshare, since in a new user namespace without a map both calls give the
    // overflow ids. For uid 1000 the map line becomes "0 1000 1": root inside is 1000 outside.
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(CLONE_NEWNS) != 0) {
      // Not allowed to: a user namespace of our own brings the right to
      // mount a tmpfs in it.
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        reason = std::string("can't make a private mount namespace: ") + std::strerror(errno);
        state = -1;
      } else {
        // An unprivileged process may write gid_map only after setgroups is denied.
        writeText("/proc/self/setgroups", "deny");
        if (!writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
          reason = "can't map the user into its namespace";
          state = -1;
        }
      }
    }
    if (state == 0) {
      // Copied mounts keep their propagation, so under a shared / a later tmpfs would show up
      // outside too.
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        reason = std::string("can't make the mounts private: ") + std::strerror(errno);
        state = -1;
      } else {
        state = 1;
      }
    }
  }
  why = reason;
  return state == 1;
}

ScratchFs::ScratchFs(const std::filesystem::path& dir, const std::string& options) : dir_(dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (!privateMounts(error_)) return;
  if (mount("kt-scratch", dir_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    error_ = "can't mount a tmpfs (" + options + "): " + std::strerror(errno);
    return;
  }
  ok_ = true;
}

ScratchFs::~ScratchFs() {
  if (ok_) umount2(dir_.c_str(), MNT_DETACH);
}

bool ScratchFs::remount(const std::string& options) {
  // A remount replaces the flags, so leaving out MS_RDONLY is what makes "rw" writable again.
  unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV;
  std::string data = options;
  if (options == "ro") {
    flags |= MS_RDONLY;
    data.clear();
  } else if (options == "rw") {
    data.clear();
  }
  if (mount(nullptr, dir_.c_str(), nullptr, flags, data.empty() ? nullptr : data.c_str()) != 0) {
    error_ = "can't remount (" + options + "): " + std::strerror(errno);
    return false;
  }
  return true;
}

long ScratchFs::fill(const std::string& name) {
  const int fd = open((dir_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  char block[512] = {};
  long total = 0;
  for (;;) {
    // Ends at the first failed write; an empty 64k mount takes 128 blocks, 65536 bytes.
    const ssize_t n = write(fd, block, sizeof block);
    if (n <= 0) break;
    total += n;
  }
  close(fd);
  return total;
}

}  // namespace faulttest
