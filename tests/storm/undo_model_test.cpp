// Undo and redo in tunedit over random scripts of keys and pointer drags,
// in-process. The drive's watch holds each Ctrl+Z and Ctrl+Y to its model as
// they come; here, after each script, every change is taken back one by one
// to the melody as it was loaded, byte for byte (a save then writes the
// loaded file again, and the document has no unsaved changes), and brought
// forward again one by one to the last table.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "in_directory.h"
#include "key_mix.h"
#include "support/drive/tunedit_drive.h"
#include "support/run_program.h"

namespace {

using storm::ext;

constexpr char kProbe = 'm';  // no command: the check before it sees the table the action left

// One random action of the script: a key command or a whole drag.
std::string action(std::mt19937_64& random) {
  static const std::string kKeys[] = {ext(kt::key::kUp),
                                      ext(kt::key::kDown),
                                      ext(kt::key::kF1),
                                      ext(kt::key::kF2),
                                      "A",
                                      "D",
                                      "F",
                                      ext(kt::key::kInsert),
                                      "\b",
                                      ext(kt::key::kRight),
                                      ext(kt::key::kLeft),
                                      "r"};
  std::uniform_int_distribution<int> kind(0, 15), column(39, 638), row(0, 479), moves(1, 5);
  const int k = kind(random);
  if (k < 12) return kKeys[k];
  std::string drag = drive::pointerBytes(0, false, column(random), 12 + row(random) % 440);
  for (int m = moves(random); m > 0; --m) drag += drive::pointerBytes(1, false, column(random), row(random));
  return drag + drive::pointerBytes(2, false, column(random), row(random));
}

std::vector<melody::NoteRecord> tableOf(const tunedit::EditorState& s) {
  return std::vector<melody::NoteRecord>(std::begin(s.melody.notes), std::end(s.melody.notes));
}
bool same(const std::vector<melody::NoteRecord>& a, const std::vector<melody::NoteRecord>& b) {
  return std::memcmp(a.data(), b.data(), a.size() * sizeof(melody::NoteRecord)) == 0;
}

// A melody of 40 notes within the editor's limits, each point on its row.
std::string loadedMelody(std::mt19937_64& random) {
  std::string bytes;
  for (int n = 0; n < 40; ++n) {
    const int f = std::uniform_int_distribution<int>(10, 8570)(random),
              d = std::uniform_int_distribution<int>(1, 2000)(random);
    const int16_t fields[] = {static_cast<int16_t>(f), static_cast<int16_t>(d), static_cast<int16_t>(440 - f / 20),
                              static_cast<int16_t>(440 - d / 20)};
    for (int16_t v : fields) bytes += std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
  }
  return bytes;
}

TEST(UndoModel, EveryChangeBackToTheLoadedMelodyAndForwardAgain) {
  const uint64_t seed = storm::stormSeed(27);
  SCOPED_TRACE("replay with KT_STORM_SEED=" + std::to_string(seed));
  const storm::InFreshDirectory dir;
  std::mt19937_64 random(seed);
  drive::setOnBroken(drive::OnBroken::Throw);
  for (int script = 0; script < 25; ++script) {
    SCOPED_TRACE("script " + std::to_string(script));
    const std::string loaded = loadedMelody(random);
    kttest::writeFile(dir / "KTMODEL.SND", loaded);
    const int actions = std::uniform_int_distribution<int>(5, 60)(random);
    std::string keys;
    for (int a = 0; a < actions; ++a) keys += action(random) + kProbe;
    // More than enough of each: the last ones beep.
    for (int a = 0; a < actions + 2; ++a) keys += std::string("\x1a") + kProbe;
    keys += std::string("q") + kProbe;
    for (int a = 0; a < actions + 2; ++a) keys += std::string("\x19") + kProbe;
    keys += "\x1b";

    // The tables the probes see: after each action, each undo, the save, each redo.
    std::vector<std::vector<melody::NoteRecord>> seen;
    std::vector<bool> unsaved;
    std::string savedFile;
    const auto follow = [&](const tunedit::EditorState& s, const drive::TuneditWatch&) {
      if (seen.empty() || (!s.pointerTurn && s.lastKey == kProbe)) {
        seen.push_back(tableOf(s));
        unsaved.push_back(drive::documentState().unsaved);
      }
      if (!s.pointerTurn && s.lastKey == 'q') savedFile = kttest::readFile(dir / "KTMODEL.SND");
    };
    const std::vector<uint8_t> bytes(keys.begin(), keys.end());
    drive::Feed feed;
    feed.data = bytes.data();
    feed.size = bytes.size();
    feed.pointers = true;
    try {
      ASSERT_EQ(drive::driveTunedit(feed, {"MODEL"}, seed + script, follow), 0);
    } catch (const drive::Broken& b) {
      FAIL() << b.what;
    }
    ASSERT_EQ(seen.size(), static_cast<size_t>(1 + actions + (actions + 2) + 1 + (actions + 2)));
    // The tables the changes went through, each once.
    std::vector<std::vector<melody::NoteRecord>> model{seen[0]};
    for (int a = 1; a <= actions; ++a)
      if (!same(seen[a], model.back())) model.push_back(seen[a]);
    ASSERT_GE(model.size(), 2u) << "the script changed nothing";
    size_t at = actions + 1;
    for (size_t back = model.size() - 1; back-- > 0; ++at) EXPECT_TRUE(same(seen[at], model[back])) << "undo " << at;
    for (; at < static_cast<size_t>(actions + 1 + actions + 2); ++at) EXPECT_TRUE(same(seen[at], model[0])) << at;
    EXPECT_FALSE(unsaved[at - 1]) << "all taken back, the document still has unsaved changes";
    EXPECT_EQ(savedFile, loaded) << "the melody taken back is not the loaded file byte for byte";
    ++at;  // the save's probe
    for (size_t forward = 1; forward < model.size(); ++forward, ++at)
      EXPECT_TRUE(same(seen[at], model[forward])) << "redo " << at;
    for (; at < seen.size(); ++at) EXPECT_TRUE(same(seen[at], model.back())) << at;
  }
}

}  // namespace
