// Record files: sequences of records of the size the caller gives. Creating
// one writes a temporary file beside it; commit puts it in place atomically,
// so a failure never harms the old file.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/process/fault_hook.h"
#include "platform/process/runtime.h"

namespace kt {

namespace {

#ifdef __EMSCRIPTEN__
constexpr bool kDirectoryFlushStores = true;
#else
constexpr bool kDirectoryFlushStores = false;
#endif

std::vector<std::string> g_unfinished;  // temporary files not yet committed

IoError failure(int code, const std::string& name, const std::string& what) {
  return {code, shownText(name) + ": " + what};
}

// The one way an injected fault enters the record files: the step fails as
// the system would have failed it, with the reason saying it was injected.
IoError injected(FaultPoint point, int n, const std::string& name, const std::string& what) {
  if (!faultInjected(point, n)) return {};
  return failure(EIO, name, what + ": injected fault");
}

IoError fromErrno(const std::string& name) {
  const int e = errno;
  return failure(e, name, std::strerror(e));
}

std::string directoryOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return name.substr(0, slash);
}

// The temporary beside the file could not be made: where the folder refuses
// it, that is the reason, however writable the file itself is.
IoError temporaryRefused(const std::string& name, const std::string& folder) {
  const int e = errno;
  if (e != EACCES && e != EPERM && e != EROFS) return failure(e, name, std::strerror(e));
  return failure(e, name,
                 "its folder " + shownText(folder) + " can't be written (" + std::strerror(e) +
                     "), and the file is made there and renamed in");
}

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

void forget(const std::string& temp) {
  g_unfinished.erase(std::remove(g_unfinished.begin(), g_unfinished.end(), temp), g_unfinished.end());
}

// Removes the writer's temporary file. One that can't be removed now (a file
// system gone read-only) stays listed, and the end of the program tries again.
void removeTemporary(RecordWriter& file) {
  if (file.tempName.empty()) return;
  if (::unlink(file.tempName.c_str()) == 0 || errno == ENOENT) forget(file.tempName);
  file.tempName.clear();  // removing twice must not hit a file made since
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Keeps what is left of the buffer and reads on behind it, as far as the
// buffer and the file go.
void readAhead(RecordReader& file) {
  const int left = file.end - file.start;
  if (left > 0 && file.start > 0) std::memmove(file.buffer, file.buffer + file.start, static_cast<size_t>(left));
  file.start = 0;
  file.end = left;
  while (file.unread > 0 && file.end < kRecordReadAhead) {
    const size_t want = static_cast<size_t>(std::min<long long>(file.unread, kRecordReadAhead - file.end));
    const ssize_t n = ::read(file.fd, file.buffer + file.end, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      file.unread = 0;  // shorter now than when it was opened
      break;
    }
    file.end += static_cast<int>(n);
    file.unread -= n;
  }
}

}  // namespace

bool fileExists(const std::string& name) {
  struct stat st {};
  return ::stat(name.c_str(), &st) == 0;
}

bool openRecordFile(const std::string& name, RecordReader& file) {
  file.fd = -1;
  file.unread = 0;
  file.start = file.end = 0;
  // Opened without waiting, so that a FIFO without a writer can't hang the
  // program; a special file then reads as empty, since its size is 0.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  file.fd = fd;
  if (S_ISREG(st.st_mode)) file.unread = st.st_size;
  return true;
}

bool endOfFile(RecordReader& file) {
  if (file.fd < 0) return true;
  if (file.start == file.end) readAhead(file);
  return file.start == file.end;
}

int readRecord(RecordReader& file, std::span<uint8_t> rec) {
  if (file.fd < 0) return 0;
  const int size = static_cast<int>(rec.size());
  if (file.end - file.start >= size) {  // the usual case: a whole record waiting
    std::memcpy(rec.data(), file.buffer + file.start, rec.size());
    file.start += size;
    return size;
  }
  int got = 0;
  while (got < size) {
    if (file.start == file.end) {
      readAhead(file);
      if (file.start == file.end) break;
    }
    const int n = std::min(size - got, file.end - file.start);
    std::memcpy(rec.data() + got, file.buffer + file.start, static_cast<size_t>(n));
    file.start += n;
    got += n;
  }
  return got;
}

void closeRecordFile(RecordReader& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
}

// A save through a symbolic link replaces the file the link points to and
// keeps the link, as writing the file in place would.
static std::string replacedFile(const std::string& name) {
  struct stat lst {};
  if (::lstat(name.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return name;
  char resolved[PATH_MAX];
  if (::realpath(name.c_str(), resolved)) return resolved;
  // A link to nothing yet: the file is made in the link's place, named
  // through its folder's real path.
  if (errno != ENOENT && errno != ENOTDIR) return name;
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return name;
  if (!::realpath(directoryOf(name).c_str(), resolved)) return name;
  const std::string folder = resolved;
  return (folder == "/" ? "" : folder) + name.substr(slash);
}

IoError createRecordFile(const std::string& name, RecordWriter& file) {
  file = RecordWriter{};
  file.name = replacedFile(name);
  if (IoError e = injected(FaultPoint::CreateFile, 0, name, "can't create")) return e;
  mode_t mode = newFileMode();
  struct stat st {};
  if (::stat(file.name.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return failure(EISDIR, name, std::strerror(EISDIR));
    // Replacing is refused where writing over it would be.
    if (::access(file.name.c_str(), W_OK) != 0) return fromErrno(name);
    mode = st.st_mode & 07777;
  }
  // A short fixed-length name, so that a melody name of the longest length
  // the file system allows still gets a temporary beside it.
  std::string temp = directoryOf(file.name) + "/.ktXXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return temporaryRefused(name, directoryOf(file.name));
  if (::fchmod(fd, mode) != 0) {
    IoError e = fromErrno(name);
    ::close(fd);
    ::unlink(temp.c_str());
    return e;
  }
  file.fd = fd;
  file.tempName = temp;
  g_unfinished.push_back(temp);
  return {};
}

IoError writeRecord(RecordWriter& file, std::span<const uint8_t> rec) {
  if (file.fd < 0) return failure(EBADF, file.name, "not open for writing");
  const int number = file.recordsWritten + 1;
  if (IoError e =
          injected(FaultPoint::WriteRecord, number, file.name, "can't write record " + std::to_string(number))) {
    abandonRecordFile(file);
    return e;
  }
  if (!writeAll(file.fd, rec.data(), rec.size())) {
    IoError e = fromErrno(file.name);
    abandonRecordFile(file);
    return e;
  }
  file.recordsWritten = number;
  return {};
}

IoError commitRecordFile(RecordWriter& file) {
  if (file.fd < 0) return failure(EBADF, file.name, "not open for writing");
  if (IoError e = injected(FaultPoint::CommitFile, 0, file.name, "can't finish")) {
    abandonRecordFile(file);
    return e;
  }
  if (::fsync(file.fd) != 0) {
    IoError e = fromErrno(file.name);
    abandonRecordFile(file);
    return e;
  }
  const int fd = file.fd;
  file.fd = -1;
  if (::close(fd) != 0 || ::rename(file.tempName.c_str(), file.name.c_str()) != 0) {
    IoError e = fromErrno(file.name);
    removeTemporary(file);
    return e;
  }
  forget(file.tempName);
  file.tempName.clear();
  // Flushing the directory makes the rename durable. On a disk the new file
  // is in place already, so a failure here is no failed save: it is only
  // told. In the browser the flush is what carries the rename into the
  // browser's storage, and until it succeeds a reload finds the earlier
  // file: there it fails the save.
  const int dir = ::open(directoryOf(file.name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    int rc = ::fsync(dir);
    int e = errno;
    if (IoError f = injected(FaultPoint::FlushDirectory, 0, file.name, "can't flush the directory")) {
      rc = -1;
      e = f.code;
    }
    ::close(dir);
    if (rc != 0 && e != EINVAL) {
      if (kDirectoryFlushStores) return failure(e, file.name, "can't store the renamed file");
      std::fprintf(stderr, "%s: saved, but flushing its directory failed: %s\n", shownText(file.name).c_str(),
                   std::strerror(e));
    }
  }
  return {};
}

void abandonRecordFile(RecordWriter& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
  removeTemporary(file);
}

void removeUnfinishedRecordFiles() {
  for (const std::string& temp : g_unfinished) ::unlink(temp.c_str());
  g_unfinished.clear();
}

}  // namespace kt
