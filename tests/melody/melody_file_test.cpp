// The note table and the melody file: byte layout, what a save writes, what a
// load gives back, and the names.
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <vector>

#include "melody/melody_file.h"
#include "melody_test_env.h"
#include "support/note_records.h"
#include "support/processes.h"
#include "tunedit/naming.h"

namespace {

using melody::Melody;
using melody::NoteRecord;

// The file layout written out by hand: four little-endian 16-bit fields.
std::string fileBytes(const std::vector<NoteRecord>& notes) {
  std::string out;
  auto put = [&](int16_t v) {
    out += static_cast<char>(static_cast<uint16_t>(v) & 0xFF);
    out += static_cast<char>(static_cast<uint16_t>(v) >> 8);
  };
  for (const NoteRecord& n : notes) {
    put(n.frequency);
    put(n.duration);
    put(n.frequencyRow);
    put(n.durationRow);
  }
  return out;
}

// Records with values far outside the editor's ranges, negative ones and
// rows that no value gives: a file keeps whatever it is given.
NoteRecord oddNote(int i) {
  return {static_cast<int16_t>(-32768 + i * 109), static_cast<int16_t>(32767 - i * 53),
          static_cast<int16_t>(i % 2 ? -1 - i : 100), static_cast<int16_t>(300 + i * 7)};
}

// A table whose every slot holds something other than the default note, so
// that a load has to put the default note back.
void fillWithJunk(Melody& m) {
  for (int s = 1; s <= melody::kNoteSlots; ++s) m.notes[s] = {1234, 5678, 77, 88};
  m.fileName = "junk";
}

Melody table;  // large; shared by the tests, each starts it afresh

class MelodyFile : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    melody::resetTable(table);
    table.fileName.clear();
  }
};

TEST(MelodyRecord, TheExampleNoteHasItsBytes) {
  uint8_t rec[melody::kRecordSize];
  melody::encodeRecord({440, 250, 418, 428}, rec);
  const std::vector<uint8_t> bytes(rec, rec + melody::kRecordSize);
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0xB8, 0x01, 0xFA, 0x00, 0xA2, 0x01, 0xAC, 0x01}));
  EXPECT_EQ(melody::decodeRecord(rec), (NoteRecord{440, 250, 418, 428}));
}

TEST(MelodyRecord, DecodesSignedLittleEndianFields) {
  const uint8_t rec[melody::kRecordSize] = {0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F, 0x01, 0x00};
  EXPECT_EQ(melody::decodeRecord(rec), (NoteRecord{-1, -32768, 32767, 1}));
}

TEST(MelodyName, KeepsTheNamePartExactly) {
  const struct {
    std::string part, name;
  } cases[] = {
      {"SONG", "KTSONG.SND"}, {"SONG.SND", "KTSONG.SND.SND"}, {"MUSIC\\SONG", "KTMUSIC\\SONG.SND"},
      {"song", "KTsong.SND"}, {" a b ", "KT a b .SND"},       {"", "KT.SND"},
  };
  for (const auto& c : cases) EXPECT_EQ(melody::melodyFileName(c.part), c.name) << c.part;
}

TEST(MelodyName, IsCutTo255Characters) {
  const std::string part(300, 'x');
  const std::string name = melody::melodyFileName(part);
  EXPECT_EQ(name, "KT" + std::string(253, 'x'));
  EXPECT_EQ(melody::melodyFileName(std::string(250, 'y')), "KT" + std::string(250, 'y') + ".SN");
  EXPECT_EQ(melody::melodyFileName(std::string(249, 'y')), "KT" + std::string(249, 'y') + ".SND");
}

TEST(MelodyTable, ResetGivesTheDefaultNoteInEverySlot) {
  fillWithJunk(table);
  melody::resetTable(table);
  for (int s = 1; s <= melody::kNoteSlots; ++s) ASSERT_EQ(table.notes[s], (NoteRecord{10, 0, 440, 440})) << s;
  EXPECT_FALSE(melody::counts(melody::kDefaultNote));
  EXPECT_FALSE(melody::counts({440, -5, 418, 440}));
  EXPECT_TRUE(melody::counts({440, 1, 418, 440}));
}

TEST_F(MelodyFile, SavesOnlyCountingNotesInSlotOrder) {
  table.fileName = "KTSAVE.SND";
  table.notes[1] = {440, 250, 418, 428};
  table.notes[2] = {500, 0, 415, 440};  // does not count
  table.notes[3] = {880, 100, 396, 435};
  table.notes[4] = {700, -20, 405, 441};  // negative: does not count
  table.notes[600] = {-7, 32767, -1, 9999};
  ASSERT_FALSE(melody::saveMelody(table));
  EXPECT_EQ(kttest::readFile(file("KTSAVE.SND")), std::string("\xB8\x01\xFA\x00\xA2\x01\xAC\x01", 8) +
                                                      fileBytes({{880, 100, 396, 435}, {-7, 32767, -1, 9999}}));
}

TEST_F(MelodyFile, NoCountingNoteSavesAnEmptyFile) {
  table.notes[7] = {500, 0, 415, 440};
  for (bool existed : {false, true}) {
    SCOPED_TRACE(existed ? "replacing a melody" : "new file");
    table.fileName = existed ? "KTOLD.SND" : "KTNEW.SND";
    if (existed) kttest::writeFile(file(table.fileName), fileBytes({{440, 250, 418, 428}}));
    ASSERT_FALSE(melody::saveMelody(table));
    ASSERT_TRUE(std::filesystem::exists(file(table.fileName)));
    EXPECT_EQ(std::filesystem::file_size(file(table.fileName)), 0u);
  }
}

TEST_F(MelodyFile, NotesBehindAGapMoveUpOnTheNextLoad) {
  table.fileName = "KTGAP.SND";
  table.notes[1] = {440, 100, 418, 435};
  table.notes[2] = {500, 0, 415, 440};
  table.notes[3] = {660, 200, 407, 430};
  ASSERT_FALSE(melody::saveMelody(table));
  EXPECT_EQ(std::filesystem::file_size(file("KTGAP.SND")), 16u);

  fillWithJunk(table);
  melody::loadMelody(table, "GAP");
  EXPECT_EQ(table.fileName, "KTGAP.SND");
  EXPECT_EQ(table.notes[1], (NoteRecord{440, 100, 418, 435}));
  EXPECT_EQ(table.notes[2], (NoteRecord{660, 200, 407, 430}));
  for (int s = 3; s <= melody::kNoteSlots; ++s) ASSERT_EQ(table.notes[s], melody::kDefaultNote) << s;
}

TEST_F(MelodyFile, SixHundredNotesSurviveARoundTrip) {
  table.fileName = melody::melodyFileName("FULL");
  for (int s = 1; s <= melody::kNoteSlots; ++s) {
    table.notes[s] = oddNote(s);
    table.notes[s].duration = static_cast<int16_t>(s);  // every one counts
  }
  const Melody saved = table;
  ASSERT_FALSE(melody::saveMelody(table));
  EXPECT_EQ(std::filesystem::file_size(file("KTFULL.SND")), 4800u);
  fillWithJunk(table);
  melody::loadMelody(table, "FULL");
  for (int s = 1; s <= melody::kNoteSlots; ++s) ASSERT_EQ(table.notes[s], saved.notes[s]) << s;
}

// Files as another program might have left them: k whole records, then
// some bytes that make no record. A file of 600 records at most comes in one
// read; of a longer one the bytes past the 600th are kept as they are, for
// the saves to write back.
TEST_F(MelodyFile, LoadsWholeRecordsUpToTheLastSlot) {
  const struct {
    int records;
    int trailing;
    long reads;
  } cases[] = {{0, 0, 0},   {1, 0, 1},   {3, 5, 1},   {0, 7, 1},  {599, 1, 1},
               {600, 0, 1}, {600, 7, 2}, {601, 0, 2}, {700, 3, 2}};
  const bool readsCounted = kttest::readCalls() >= 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.records << " records, " << c.trailing << " bytes more");
    std::vector<NoteRecord> notes;
    for (int i = 1; i <= c.records; ++i) notes.push_back(oddNote(i));
    kttest::writeFile(file("KTODD.SND"), fileBytes(notes) + std::string(c.trailing, '\x55'));

    fillWithJunk(table);
    const long before = kttest::readCalls();
    melody::loadMelody(table, "ODD");
    if (readsCounted) {
      EXPECT_EQ(kttest::readCalls() - before, c.reads);
    }
    EXPECT_EQ(table.fileName, "KTODD.SND");
    for (int s = 1; s <= melody::kNoteSlots; ++s) {
      ASSERT_EQ(table.notes[s], s <= c.records ? oddNote(s) : melody::kDefaultNote) << "slot " << s;
    }
    EXPECT_EQ(table.fileRecords, c.records);
    const std::string whole = kttest::readFile(file("KTODD.SND"));
    const std::string beyond(table.beyond.begin(), table.beyond.end());
    EXPECT_EQ(beyond, c.records > melody::kNoteSlots ? whole.substr(4800) : "");
  }
}

TEST_F(MelodyFile, AMissingFileGivesTheEmptyMelodyUnderTheBuiltName) {
  fillWithJunk(table);
  melody::loadMelody(table, "NOSUCH.SND");
  EXPECT_EQ(table.fileName, "KTNOSUCH.SND.SND");
  for (int s = 1; s <= melody::kNoteSlots; ++s) ASSERT_EQ(table.notes[s], melody::kDefaultNote) << s;
  EXPECT_FALSE(std::filesystem::exists(file("KTNOSUCH.SND.SND")));
}

TEST_F(MelodyFile, AReadOnlyMelodyLoads) {
  kttest::writeFile(file("KTRO.SND"), fileBytes({{440, 250, 100, 300}}));
  chmod(file("KTRO.SND").c_str(), 0444);
  fillWithJunk(table);
  melody::loadMelody(table, "RO");
  EXPECT_EQ(table.notes[1], (NoteRecord{440, 250, 100, 300}));
  EXPECT_EQ(table.notes[2], melody::kDefaultNote);
}

// The platform was started with KT_SEED, so every call draws the same
// sequence: its first number, unless that name is taken.
TEST_F(MelodyFile, NewNamesAreReproducibleAndSkipTakenNames) {
  kt::randomize();
  std::vector<std::string> draws;
  for (int i = 0; i < 102; ++i) draws.push_back("KT" + std::to_string(kt::randomBelow(9999)) + ".SND");

  tunedit::newFileName(table);
  const std::string first = table.fileName;
  EXPECT_TRUE(std::regex_match(first, std::regex("KT(0|[1-9][0-9]{0,3})\\.SND"))) << first;
  EXPECT_EQ(first, draws[0]);
  tunedit::newFileName(table);
  EXPECT_EQ(table.fileName, first);

  kttest::writeFile(file(first), "");
  tunedit::newFileName(table);
  EXPECT_NE(table.fileName, first);
  EXPECT_EQ(table.fileName, draws[1]);

  // When every draw it makes is taken, it gives up on the last one.
  for (const std::string& name : draws) kttest::writeFile(file(name), "");
  tunedit::newFileName(table);
  EXPECT_EQ(table.fileName, draws[100]);
}

}  // namespace

// A melody reached through a symbolic link is saved into the file the link
// names; the link stays a link.
TEST_F(MelodyFile, ASaveThroughALinkReplacesTheLinkedFile) {
  std::filesystem::create_directory(file("store"));
  kttest::writeFile(file("store/tune.snd"), fileBytes({{440, 250, 418, 428}}));
  std::filesystem::create_symlink("store/tune.snd", file("KTLINK.SND"));
  table.fileName = "KTLINK.SND";
  table.notes[1] = {880, 100, 396, 435};
  ASSERT_FALSE(melody::saveMelody(table));
  EXPECT_TRUE(std::filesystem::is_symlink(file("KTLINK.SND")));
  EXPECT_EQ(kttest::readFile(file("store/tune.snd")), fileBytes({{880, 100, 396, 435}}));
}
