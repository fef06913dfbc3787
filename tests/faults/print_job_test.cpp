// A listing to a file or a device is closed when it ends, so that what was
// printed is all there before the editor takes its next key.
#include <gtest/gtest.h>

#include <filesystem>

#include "editor_in_process.h"
#include "support/run_program.h"

namespace faulttest {
namespace {

namespace fs = std::filesystem;

// Whether this process holds the file open.
bool heldOpen(const fs::path& file) {
  const fs::path target = fs::canonical(file);
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (fs::read_symlink(fd.path(), ec) == target) return true;
  }
  return false;
}

TEST(EditorPrintJob, AFilePrinterIsClosedAfterEachListing) {
  kttest::TempDir top;
  kttest::writeFile(top / "KTSONG.SND", std::string("\xB8\x01\xFA\x00\xA2\x01\xAC\x01", 8));
  const fs::path printer = top / "printer.txt";
  InProcessEditor e(top.path(), "SONG", {{"KT_PRINTER", printer.string()}});
  e.key(kPrint);
  EXPECT_EQ(e.state().shownMessage, "Imprimir datos");
  const std::string one = kttest::readFile(printer);
  EXPECT_EQ(one.substr(one.size() - 42), "     1 -   -   -    440  -   -   -   250\r\n");
  EXPECT_FALSE(heldOpen(printer));
  e.key(kRight);
  e.key(kPrint);
  EXPECT_EQ(kttest::readFile(printer), one + one);
  EXPECT_FALSE(heldOpen(printer));
}

}  // namespace
}  // namespace faulttest
