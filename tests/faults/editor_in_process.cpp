/*
 * Drives the melody editor inside the test process: settings are parsed from a map, the platform
 * is started in the test's directory, and each key then runs one command turn. The editor state is
 * one static record, and the current directory belongs to the whole process, so an editor must be
 * destroyed before the next is built. The free functions reduce a directory tree to short text
 * that tests can compare.
 */
#include "editor_in_process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/platform.h"
#include "platform/process/lifetime.h"
#include "platform/process/settings.h"
#include "support/run_program.h"
#include "tunedit/commands.h"

namespace faulttest {

tunedit::EditorState InProcessEditor::state_;

InProcessEditor::InProcessEditor(const std::filesystem::path& dir, const std::string& argument,
                                 const std::map<std::string, std::string>& settings)
    : formerDir_(std::filesystem::current_path()) {
  // The settings are read as the environment would give them, on top of
  // headless with no keys.
  std::map<std::string, std::string> given{{"KT_HEADLESS", "1"}, {"KT_KEYS", ""}};
  for (const auto& [name, value] : settings) given[name] = value;
  kt::Settings record;
  const std::string refused = kt::parseSettings(
      [&given](const char* name) -> const char* {
        const auto it = given.find(name);
        // Null stands for a variable that is not set, which differs from one set to an empty
        // value.
        return it == given.end() ? nullptr : it->second.c_str();
      },
      record);
  if (!refused.empty()) ADD_FAILURE() << "settings refused: " << refused;
  std::filesystem::current_path(dir);
  static char program[] = "tunedit";
  // Static, so that the pointers in argv stay good after the constructor returns. It is assigned
  // separately because a static's initializer runs only once.
  static std::string arg;
  arg = argument;
  char* argv[] = {program, arg.data(), nullptr};
  kt::startPlatform(record, 2, argv, "tunedit");
  state_ = tunedit::EditorState{};
  tunedit::startUp(state_);
  key(kNoCommand);
}

InProcessEditor::~InProcessEditor() {
  kt::finishPlatform();
  std::filesystem::current_path(formerDir_);
}

void InProcessEditor::key(uint16_t code) {
  state_.lastKey = code;
  tunedit::commandTurn(state_);
}

std::string InProcessEditor::expectedFile() const {
  std::string bytes;
  for (int n = 1; n <= melody::kNoteSlots; ++n) {
    const melody::NoteRecord& note = state_.melody.notes[n];
    // Slots without a positive duration are left out, so the file can be shorter than the table.
    if (note.duration <= 0) continue;
    for (int16_t v : {note.frequency, note.duration, note.frequencyRow, note.durationRow}) {
      // Low byte first: 440 is 0x01B8 and gives B8 01.
      bytes += static_cast<char>(static_cast<uint16_t>(v) & 0xff);
      bytes += static_cast<char>(static_cast<uint16_t>(v) >> 8);
    }
  }
  return bytes;
}

std::string fingerprint(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  char text[64];
  std::snprintf(text, sizeof text, "%zu bytes, hash %016llx", bytes.size(), static_cast<unsigned long long>(h));
  return text;
}

std::map<std::string, std::string> filesUnder(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string rel = std::filesystem::relative(e.path(), dir).string();
    // Directories and FIFOs are listed but not opened, as reading a FIFO could block.
    files[rel] = e.is_regular_file() ? fingerprint(kttest::readFile(e.path())) : std::string("not a regular file");
  }
  return files;
}

}  // namespace faulttest
