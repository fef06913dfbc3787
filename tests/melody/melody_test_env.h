// What the in-process melody tests share: the seed their platform is started
// with, and a fixture that runs each test in a fresh current directory.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_program.h"

inline constexpr const char* kTestSeed = "4242";

class InTempDir : public testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(home_); }
  std::filesystem::path file(const std::string& name) const { return dir_ / name; }

 private:
  kttest::TempDir dir_;
  std::filesystem::path home_;
};
