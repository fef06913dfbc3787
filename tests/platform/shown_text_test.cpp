// Text from outside as the messages quote it: one line, nothing a terminal
// obeys, at most 40 characters; and errorLine keeps any line one line.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/text/shown_text.h"

namespace {

TEST(ShownText, QuotesAtMostFortyCharactersAndEscapesWhatATerminalWouldObey) {
  const std::string forty(40, 'x');
  // Two limits show in the rows. By characters, a long text keeps 24, the ellipsis and 15, which
  // makes 40. By bytes as shown, 17 escapes and a letter would take 69, past 64, so the start
  // keeps 40 bytes (ten escapes) and the end at most 24: five escapes and the letter take 21, and
  // a sixth would make 25.
  const struct {
    const char* what;
    std::string text, shown;
  } cases[] = {
      {"plain text as it is", "song.mid", "song.mid"},
      {"forty characters whole", forty, forty},
      {"forty characters, but past 64 bytes", std::string(17, '\x01') + "a",
       std::string("\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\u2026\\x01\\x01\\x01\\x01\\x01a")},
      {"a longer text keeps its start and its end", std::string(24, 'a') + std::string(100, 'm') + std::string(15, 'z'),
       std::string(24, 'a') + "\u2026" + std::string(15, 'z')},
      {"characters, not bytes, are counted",
       std::string(20, 'a') + "\u00f1\u00f1\u00f1\u00f1\u00f1" + std::string(15, 'z'),
       std::string(20, 'a') + "\u00f1\u00f1\u00f1\u00f1\u00f1" + std::string(15, 'z')},
      {"a line end, a tab", "a\nb\r\tc", "a\\nb\\r\\tc"},
      {"a terminal's title and screen clearing", "\x1b]0;owned\x07\x1b[2J", "\\x1b]0;owned\\x07\\x1b[2J"},
      {"DEL and the C1 controls (CSI)",
       "a\x7f\xc2\x9b"
       "2J",
       "a\\x7f\\xc2\\x9b2J"},
      {"bytes that are no UTF-8", "\xff\xfe\xc3(", "\\xff\\xfe\\xc3("},
      {"an overlong form and a surrogate", "\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},
      {"a backslash, so that escapes can be told from text", "a\\x1b", "a\\\\x1b"},
      {"a zero byte", std::string("a\0b", 3), "a\\x00b"},
      {"letters of every length", "\u00e9\u20ac\U0001F3B5", "\u00e9\u20ac\U0001F3B5"},
  };
  for (const auto& c : cases) EXPECT_EQ(kt::shownText(c.text), c.shown) << c.what;
}

TEST(ShownText, AMegabyteIsShownInAFewBytes) {
  // Of 1048576 bytes, 67 are shown: 40 for the start, 3 for the ellipsis in UTF-8 and 24 for the
  // end.
  const std::string huge(1 << 20, '\x1b');
  const std::string shown = kt::shownText(huge);
  EXPECT_EQ(shown, "\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b\u2026\\x1b\\x1b\\x1b\\x1b\\x1b\\x1b")
      << "ten escapes of its start, six of its end";
  EXPECT_EQ(shown.find('\x1b'), std::string::npos);
}

TEST(ShownText, ErrorLinesStayOneLine) {
  // Unlike shownText, oneLineText leaves a backslash single; doubling it would alter text that
  // shownText has already escaped. It shortens nothing here, and the stray byte 0xff is still
  // escaped.
  EXPECT_EQ(kt::oneLineText("two\nlines\x1b[2J and \\ \xff"), "two\\nlines\\x1b[2J and \\ \\xff");
}

}  // namespace
