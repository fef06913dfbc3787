// Prints that fail, injected at a line and for real (a printer out of paper,
// a file that can't be opened, a command that goes away or is not there):
// the editor goes on with its message, the melody stays in memory and
// saves, and once the fault is mended the next listing comes out whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "editor_in_process.h"
#include "platform/process/settings.h"
#include "scratch_fs.h"
#include "support/run_program.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The bytes of a file from an offset on.
std::string readFrom(const fs::path& path, size_t offset) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::ostringstream rest;
  rest << in.rdbuf();
  return rest.str();
}

std::string melodyOf(int notes) {
  std::string bytes;
  for (int i = 0; i < notes; ++i) bytes += std::string("\xB8\x01\xFA\x00\xA2\x01\xAC\x01", 8);  // 440 Hz, 250 ms
  return bytes;
}

// Where the listing goes, how it is broken before the first print, and how
// it is mended afterwards (nothing for the faults that can't be mended in a
// run: then every later print fails as well).
struct PrintFault {
  const char* name;
  bool needsMount;
  std::function<std::string(const fs::path& dir, ScratchFs*)> printer;  // KT_PRINTER
  std::function<void(const fs::path& dir, ScratchFs*)> breakIt;
  std::function<void(const fs::path& dir, ScratchFs*)> mendIt;  // empty: no mending
  int linesBeforeFailure;                                       // lines the failed print handed over, -1 when not known
};

void PrintTo(const PrintFault& c, std::ostream* os) { *os << c.name; }

std::string fileIn(const fs::path& dir, ScratchFs*) { return (dir / "printer.txt").string(); }
auto injectAt(int line) {
  return [line](const fs::path&, ScratchFs*) { kt::mutableSettings().faults.print = line; };
}
void clearFaults(const fs::path&, ScratchFs*) { kt::mutableSettings().faults = {}; }

const PrintFault kPrintFaults[] = {
    {"InjectedAtTheNameLine", false, fileIn, injectAt(1), clearFaults, 0},
    {"InjectedAtTheHeading", false, fileIn, injectAt(3), clearFaults, 2},
    {"InjectedAtTheRule", false, fileIn, injectAt(4), clearFaults, 3},
    {"InjectedAtTheFirstNote", false, fileIn, injectAt(5), clearFaults, 4},
    {"InjectedAtTheLastNote", false, fileIn, injectAt(4 + 600), clearFaults, 603},
    {"OutOfPaper", false, [](const fs::path&, ScratchFs*) { return std::string("/dev/full"); },
     [](const fs::path&, ScratchFs*) {}, nullptr, -1},
    {"ADirectory", false, [](const fs::path& dir, ScratchFs*) { return (dir / "lpt").string(); },
     [](const fs::path& dir, ScratchFs*) { fs::create_directory(dir / "lpt"); },
     [](const fs::path& dir, ScratchFs*) { fs::remove(dir / "lpt"); }, 0},
    {"AMissingDirectory", false, [](const fs::path& dir, ScratchFs*) { return (dir / "spool" / "lpt").string(); },
     [](const fs::path&, ScratchFs*) {}, [](const fs::path& dir, ScratchFs*) { fs::create_directory(dir / "spool"); },
     0},
    {"AReadOnlyFileSystem", true, [](const fs::path&, ScratchFs* s) { return (s->path() / "lpt").string(); },
     [](const fs::path&, ScratchFs* s) { ASSERT_TRUE(s->remount("ro")) << s->error(); },
     [](const fs::path&, ScratchFs* s) { ASSERT_TRUE(s->remount("rw")) << s->error(); }, 0},
    {"AFullFileSystem", true, [](const fs::path&, ScratchFs* s) { return (s->path() / "lpt").string(); },
     [](const fs::path&, ScratchFs* s) { ASSERT_GT(s->fill("filler"), 0); },
     [](const fs::path&, ScratchFs* s) { fs::remove(s->path() / "filler"); }, 0},
    {"ACommandThatIsNotThere", false, [](const fs::path&, ScratchFs*) { return std::string("|no-such-printer-kt"); },
     [](const fs::path&, ScratchFs*) {}, nullptr, 0},
};

class EditorPrintFault : public testing::TestWithParam<PrintFault> {};

TEST_P(EditorPrintFault, EditorGoesOnAndTheNextListingIsWhole) {
  const PrintFault& c = GetParam();
  kttest::TempDir top;
  std::unique_ptr<ScratchFs> scratch;
  if (c.needsMount) {
    scratch = std::make_unique<ScratchFs>(top / "fs", "size=64k");
    if (!scratch->ok()) GTEST_SKIP() << "no file system of our own to break: " << scratch->error();
  }
  const fs::path work = top / "work";
  fs::create_directory(work);
  kttest::writeFile(work / "KTSONG.SND", melodyOf(600));
  const std::string printer = c.printer(top.path(), scratch.get());

  InProcessEditor e(work, "SONG", {{"KT_PRINTER", printer}});
  tunedit::EditorState& s = e.state();
  e.key(kUp);  // an edit, kept through the failed print
  const tunedit::EditorState edited = s;

  c.breakIt(top.path(), scratch.get());
  testing::internal::CaptureStderr();
  e.key(kPrint);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(s.shownMessage, "No se pudo imprimir");
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  const std::string partial =
      c.linesBeforeFailure >= 0 && fs::is_regular_file(printer) ? kttest::readFile(printer) : "";
  if (c.linesBeforeFailure >= 0) {
    EXPECT_EQ(linesOf(partial).size(), static_cast<size_t>(c.linesBeforeFailure));
  }

  // The editor goes on with the melody as it was.
  e.key(kRight);
  EXPECT_EQ(s.currentNote, 2);
  EXPECT_EQ(s.melody.notes[1].frequency, edited.melody.notes[1].frequency);
  EXPECT_EQ(s.melody.notes[1].frequency, 460);

  if (c.mendIt) {
    c.mendIt(top.path(), scratch.get());
    e.key(kPrint);
    EXPECT_EQ(s.shownMessage, "Imprimir datos");
    const std::string all = kttest::readFile(printer);
    ASSERT_GE(all.size(), partial.size());
    EXPECT_EQ(all.substr(0, partial.size()), partial);
    const std::vector<std::string> listing = linesOf(all.substr(partial.size()));
    ASSERT_EQ(listing.size(), 604u);
    EXPECT_TRUE(all.ends_with("\r\n"));
    EXPECT_EQ(listing[0], "   KTSONG.SND");
    EXPECT_EQ(listing[4], "     1 -   -   -    460  -   -   -   250");
    EXPECT_EQ(listing[603], "   600 -   -   -    440  -   -   -   250");
    // What the failed print handed over is the start of a whole listing.
    const std::vector<std::string> before = linesOf(partial);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], listing[i]) << i;
  } else {
    e.key(kPrint);
    EXPECT_EQ(s.shownMessage, "No se pudo imprimir");
  }

  e.key(kSave);
  EXPECT_EQ(s.shownMessage, "\x08 \x1b KTSONG.SND");
  EXPECT_EQ(kttest::readFile(work / "KTSONG.SND"), e.expectedFile());
}

INSTANTIATE_TEST_SUITE_P(Faults, EditorPrintFault, testing::ValuesIn(kPrintFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A printer command that goes away without reading: the listing is not
// taken, and every later print, with a command of its own, fails too.
TEST(EditorPrintFaultPipe, ACommandThatLeavesEarly) {
  kttest::TempDir top;
  kttest::writeFile(top / "KTSONG.SND", melodyOf(600));
  InProcessEditor e(top.path(), "SONG", {{"KT_PRINTER", "|true"}});
  tunedit::EditorState& s = e.state();
  int prints = 0;
  while (prints < 60 && s.shownMessage != "No se pudo imprimir") {
    e.key(kPrint);
    ++prints;
  }
  EXPECT_EQ(s.shownMessage, "No se pudo imprimir") << "after " << prints << " prints";
  e.key(kRight);
  e.key(kPrint);
  EXPECT_EQ(s.shownMessage, "No se pudo imprimir");
  e.key(kSave);
  EXPECT_EQ(s.shownMessage, "\x08 \x1b KTSONG.SND");
  EXPECT_EQ(kttest::readFile(top / "KTSONG.SND"), melodyOf(600));
}

// A print that fails at any one of the 604 lines of a listing, one print
// after the other: each hands over exactly the lines before the failed one.
TEST(EditorPrintFaultAnyLine, EveryLineHandsOverWhatCameBefore) {
  kttest::TempDir top;
  kttest::writeFile(top / "KTSONG.SND", melodyOf(600));
  const fs::path printer = top / "printer.txt";
  InProcessEditor e(top.path(), "SONG", {{"KT_PRINTER", printer.string()}});
  tunedit::EditorState& s = e.state();
  e.key(kPrint);  // a whole listing first, to compare with
  const std::vector<std::string> whole = linesOf(kttest::readFile(printer));
  ASSERT_EQ(whole.size(), 604u);
  int counted = 604;  // lines the printer channel has counted so far
  size_t size = fs::file_size(printer);
  testing::internal::CaptureStderr();
  for (int line = 1; line <= 604; ++line) {
    kt::mutableSettings().faults.print = counted + line;
    e.key(kPrint);
    counted += line;
    ASSERT_EQ(s.shownMessage, "No se pudo imprimir") << line;
    const std::string added = readFrom(printer, size);
    size += added.size();
    const std::vector<std::string> got = linesOf(added);
    ASSERT_EQ(got.size(), static_cast<size_t>(line - 1)) << line;
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], whole[i]) << line << " " << i;
    e.key(kRight);
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 604);
  kt::mutableSettings().faults = {};
  e.key(kPrint);
  EXPECT_EQ(s.shownMessage, "Imprimir datos");
  EXPECT_EQ(linesOf(readFrom(printer, size)), whole);
}

// A second run in the same process, as a fuzzer makes them, starts with a
// fresh printer channel: its lines are counted from 1 again.
TEST(EditorPrintFaultPipe, ASecondRunStartsAFreshPrinter) {
  kttest::TempDir top;
  const std::string printer = (top / "printer.txt").string();
  {
    InProcessEditor first(top.path(), "SONG", {{"KT_PRINTER", printer}});
    first.key(kPrint);
    EXPECT_EQ(first.state().shownMessage, "Imprimir datos");
  }
  InProcessEditor second(top.path(), "SONG", {{"KT_PRINTER", printer}, {"KT_FAULT", "print:2"}});
  second.key(kPrint);
  EXPECT_EQ(second.state().shownMessage, "No se pudo imprimir");
  EXPECT_EQ(linesOf(kttest::readFile(printer)).size(), 4u + 1u);
}

}  // namespace
}  // namespace faulttest
