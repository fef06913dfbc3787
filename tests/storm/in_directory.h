// Works in a fresh temporary directory for as long as the object lives, as
// the editors do their files in the current directory.
#pragma once
#include <unistd.h>

#include <filesystem>

#include "support/run_program.h"

namespace storm {

class InFreshDirectory {
 public:
  InFreshDirectory() : before_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path()); }
  ~InFreshDirectory() { std::filesystem::current_path(before_); }
  InFreshDirectory(const InFreshDirectory&) = delete;
  InFreshDirectory& operator=(const InFreshDirectory&) = delete;
  std::filesystem::path operator/(const std::string& name) const { return dir_ / name; }

 private:
  std::filesystem::path before_;
  kttest::TempDir dir_;
};

}  // namespace storm
