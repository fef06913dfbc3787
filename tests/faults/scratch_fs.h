// Small file systems of the test's own, to make real faults: a tmpfs of a
// few kilobytes that fills up, or one remounted read-only, which even root
// can't write. The mounts live in a private mount namespace of the test
// process, so they vanish with it and nobody else sees them.
#pragma once
#include <filesystem>
#include <string>

namespace faulttest {

// Enters a private mount namespace (as root, or else through a user
// namespace). False and the reason when the machine does not allow it.
bool privateMounts(std::string& why);

class ScratchFs {
 public:
  // Mounts a tmpfs with the given options ("size=8k,nr_inodes=4") on dir.
  ScratchFs(const std::filesystem::path& dir, const std::string& options);
  ~ScratchFs();
  ScratchFs(const ScratchFs&) = delete;
  ScratchFs& operator=(const ScratchFs&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  const std::filesystem::path& path() const { return dir_; }
  // Changes the mount's options in place ("ro", "rw", "size=64k").
  bool remount(const std::string& options);
  // Fills the free space with a file of that name; returns its size.
  long fill(const std::string& name);

 private:
  std::filesystem::path dir_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace faulttest
