// The melody editor run in-process on a fresh state record, one command
// turn per key, so that a test can break the disk or the printer between
// two keys and mend it again.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tunedit/editor_state.h"

namespace faulttest {

// Key codes of the commands used here.
constexpr uint16_t kRight = 77, kUp = 72, kSave = 'q', kPrint = 'i', kDurationMode = 'd', kNoCommand = 0;

class InProcessEditor {
 public:
  // Starts the platform headless with the settings given (KT_HEADLESS and
  // an empty KT_KEYS added) and the editor's start-up on the argument,
  // in the directory dir.
  InProcessEditor(const std::filesystem::path& dir, const std::string& argument,
                  const std::map<std::string, std::string>& settings);
  ~InProcessEditor();  // closes the platform and goes back to the former directory

  tunedit::EditorState& state() { return state_; }
  void key(uint16_t code);
  // The melody file bytes the table should save to.
  std::string expectedFile() const;

 private:
  static tunedit::EditorState state_;
  std::filesystem::path formerDir_;
};

// Size and hash of the bytes: short to show when two files differ.
std::string fingerprint(const std::string& bytes);
// Every file under dir, relative to it, with the fingerprint of its bytes.
std::map<std::string, std::string> filesUnder(const std::filesystem::path& dir);

}  // namespace faulttest
