// What a file was when a program read or wrote it, to tell later whether
// someone else has replaced it since.
#include "platform/files/file_hash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace kt {

uint64_t hashBytes(uint64_t hash, const uint8_t* data, size_t size) {
  // FNV-1a: a few lines, and only other copies of a file need to differ.
  for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 0x100000001b3ull;
  return hash;
}

long long modifiedNs(const struct stat& st) {
  return static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

FileStamp stampFile(const std::string& name) {
  FileStamp stamp;
  // Without waiting, so that a FIFO can't hang the program; only a regular
  // file's bytes are read.
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat st {};
  if (fd < 0) {
    stamp.exists = ::stat(name.c_str(), &st) == 0;  // there, but not for us to read
    stamp.size = stamp.exists ? -1 : 0;
    return stamp;
  }
  stamp.exists = true;
  stamp.hash = kEmptyHash;
  if (::fstat(fd, &st) == 0) {
    stamp.size = static_cast<long long>(st.st_size);
    stamp.modifiedNs = modifiedNs(st);
  }
  if (S_ISREG(st.st_mode)) {
    uint8_t chunk[65536];
    for (;;) {
      const ssize_t n = ::read(fd, chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      stamp.hash = hashBytes(stamp.hash, chunk, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return stamp;
}

// Only a file someone wrote counts: a folder or a device in the way fails
// the save as it would have. Not in the page, which keeps its stored files
// across its tabs itself (platform/web/js): a copy it takes in from another
// tab is no writer to step aside for, and the page says where a save went.
bool replacedSince(const std::string& name, const FileStamp& known) {
#ifdef __EMSCRIPTEN__
  (void)name;
  (void)known;
  return false;
#else
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return !sameFile(stampFile(name), known);
#endif
}

bool sameFile(const FileStamp& a, const FileStamp& b) {
  if (a.exists != b.exists) return false;
  return !a.exists || (a.size == b.size && a.modifiedNs == b.modifiedNs && a.hash == b.hash);
}

}  // namespace kt
