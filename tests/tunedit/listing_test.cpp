// The printed listing, byte for byte, on the printer file.
#include <gtest/gtest.h>

#include "editor_harness.h"

namespace tunedittest {
namespace {

std::string head(const std::string& name) {
  return "   " + name + "\r\n\r\n   Nota          Frecuencia        Duraci\xa2n\r\n" +
         "-------------------------------------------\r\n";
}

TEST(TuneditListing, EmptyTablePrintsFourLines) {
  Editor e;
  const auto r = e.run("i " + e.snapToken("s.png") + " Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(e.printed(), head("KTSONG.SND"));
  // Guards the expected text itself: 10 is the length of KTSONG.SND, both 43s are the caption and
  // dash lines, and each 2 is a line end, 107 bytes in all.
  EXPECT_EQ(head("KTSONG.SND").size(), 3 + 10 + 2 + 2 + 43 + 2 + 43 + 2u);
  expectMessageLine(e.snap("s.png"), "Imprimir datos");
  EXPECT_EQ(e.soundLog(), "");
}

TEST(TuneditListing, NoteLinesWithGapsAndWidestValues) {
  Editor e;
  e.writeMelody("KTSONG.SND", {{440, 250, 418, 428},
                               {500, 0, 415, 440},  // does not count: slot 2 is left out
                               {8570, 8560, 12, 12},
                               {10, 1, 440, 440},
                               {-5, -1, 440, 440},  // negative duration: does not count
                               {-12345, 32767, 440, 440}});
  const auto r = e.run("PgUp Esc");
  ASSERT_EQ(r.status, 0) << r.err;
  // Lines keep their slot numbers, so 2 and 5 are missing, not renumbered. Frequency is padded to
  // 5 characters and duration to 4; -12345 and 32767 are each one wider, which makes the last line
  // two characters longer than the others.
  EXPECT_EQ(e.printed(), head("KTSONG.SND") +
                             "     1 -   -   -    440  -   -   -   250\r\n"
                             "     3 -   -   -   8570  -   -   -  8560\r\n"
                             "     4 -   -   -     10  -   -   -     1\r\n"
                             // Numbers wider than their field push the line right.
                             "     6 -   -   -  -12345  -   -   -  32767\r\n");
}

TEST(TuneditListing, FullTablePrints604Lines) {
  std::vector<Note> notes;
  // Starts at 1 because a duration of 0 would not count. The largest frequency, 6000, fits in
  // int16_t.
  for (int i = 1; i <= 600; ++i) notes.push_back({static_cast<int16_t>(i * 10), static_cast<int16_t>(i), 440, 440});
  Editor e;
  e.writeMelody("KTSONG.SND", notes);
  ASSERT_EQ(e.run("Alt+F2 Esc").status, 0);
  const std::string p = e.printed();
  EXPECT_EQ(countOf(p, "\r\n"), 604);
  // A note line is 40 characters and its line end. The 604 lines are the 4 of the head and one for
  // each note.
  EXPECT_EQ(p.substr(p.size() - 42), "   600 -   -   -   6000  -   -   -   600\r\n");
}

TEST(TuneditListing, PrintingTwicePrintsTwoWholeListings) {
  Editor e;
  e.writeMelody("KTSONG.SND", {{440, 250, 418, 428}});
  // Right moves to slot 2 before the second print, yet that listing starts at note 1 again and is
  // added after the first.
  ASSERT_EQ(e.run("i Right I Esc").status, 0);
  const std::string one = head("KTSONG.SND") + "     1 -   -   -    440  -   -   -   250\r\n";
  EXPECT_EQ(e.printed(), one + one);
}

TEST(TuneditListing, AfterChangeFileShowsNewNameAndNoNotes) {
  Editor e;
  e.writeMelody("KTSONG.SND", {{440, 250, 418, 428}});
  // The save after the listing gives the new random name a file.
  ASSERT_EQ(e.run("o i q Esc").status, 0);
  std::string name;
  // The new name can't be known beforehand, so it is found as the one other .SND file; the
  // extension check passes over the sound log and the printer file.
  for (const auto& entry : std::filesystem::directory_iterator(e.path("")))
    if (entry.path().filename() != "KTSONG.SND" && entry.path().extension() == ".SND")
      name = entry.path().filename().string();
  ASSERT_FALSE(name.empty());
  EXPECT_EQ(e.printed(), head(name));
  // No note counts after the change, so the save leaves a file without records, and the old melody
  // keeps its own.
  EXPECT_EQ(e.file(name), "");
  EXPECT_EQ(e.file("KTSONG.SND"), record({440, 250, 418, 428}));
}

// A name is shown and printed by its characters: code page 437's own
// letter where it has one, the nearest where it has none, and in a UTF-8
// listing as it is.
struct NameCase {
  const char* label;
  const char* part;   // as given, in UTF-8
  const char* shown;  // on the screen and in the code page listing
};

TEST(TuneditListing, NamesByTheirCharacters) {
  const NameCase cases[] = {
      {"CapitalWithoutItsOwnLetter", "CANCI\u00d3N", "KTCANCION.SND"},
      {"SmallLetterOfTheCodePage", "canci\u00f3n", "KTcanci\xa2n.SND"},
      {"GermanAndNordic", "\u00dcber-\u00e6\u00f8\u00c5",
       "KT\x9a"
       "ber-\x91o\x8f.SND"},
      {"QuotesAndDashes", "\u2018a\u2019\u2014\u201cb\u201d", "KT'a'-\"b\".SND"},
      {"Other", "\u65e5\u672c", "KT??.SND"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string file = std::string("KT") + c.part + ".SND";
    for (const bool utf8 : {false, true}) {
      Editor e;
      if (utf8) e.env["KT_PRINTER_ENCODING"] = "utf-8";
      e.writeMelody(file, {{440, 250, 418, 428}});
      const auto r = e.run(e.snapToken("s.png") + " i Esc", {c.part});
      ASSERT_EQ(r.status, 0) << r.err;
      expectFileField(e.snap("s.png"), c.shown);
      const std::string line = "     1 -   -   -    440  -   -   -   250\r\n";
      if (!utf8) EXPECT_EQ(e.printed(), head(c.shown) + line);
      // In UTF-8 the name as it is, and the heading's code page letters turned.
      else
        EXPECT_EQ(e.printed(), "   " + file + "\r\n\r\n   Nota          Frecuencia        Duraci\u00f3n\r\n" +
                                   std::string(43, '-') + "\r\n" + line);
    }
  }
}

}  // namespace
}  // namespace tunedittest
