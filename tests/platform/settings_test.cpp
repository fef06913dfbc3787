// Reading the KT_* settings: accepted values and the refusals.
#include <gtest/gtest.h>

#include <map>

#include "platform/process/settings.h"

namespace {

// Stands in for getenv: an absent name gives nullptr, which differs from a name set to an empty
// value. The pointers lead into env and last only as long as it does. The result is the error
// message, empty on success.
std::string parse(const std::map<std::string, std::string>& env, kt::Settings& s) {
  return kt::parseSettings(
      [&env](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
      },
      s);
}

TEST(Settings, AcceptsGoodValues) {
  kt::Settings s;
  ASSERT_EQ(parse({{"KT_HEADLESS", "1"},
                   {"KT_KEYS", "a b"},
                   {"KT_SEED", "18446744073709551615"},
                   {"KT_PRINTER", "|lp -o  raw"},
                   {"KT_RECOVERY_DIR", "/tmp/kept"},
                   {"KT_FAULT", "create,record:3,commit,print:2"}},
                  s),
            "");
  EXPECT_TRUE(s.headless);
  EXPECT_TRUE(s.keysGiven);
  EXPECT_EQ(s.keys, "a b");
  // The largest seed that fits in 64 bits; the refusals below try the next number up.
  EXPECT_EQ(s.seed, UINT64_MAX);
  EXPECT_TRUE(s.printerIsCommand);
  // The bar is dropped, and the two spaces before raw make no empty word.
  EXPECT_EQ(s.printerCommand, (std::vector<std::string>{"lp", "-o", "raw"}));
  EXPECT_EQ(s.recoveryDir, "/tmp/kept");
  EXPECT_TRUE(s.faults.create && s.faults.commit);
  EXPECT_EQ(s.faults.record, 3);
  EXPECT_EQ(s.faults.print, 2);

  // The same object is parsed again, so the values from the first call must give way to the
  // defaults when their variables are absent.
  ASSERT_EQ(parse({}, s), "");
  EXPECT_FALSE(s.headless);
  EXPECT_FALSE(s.printerIsCommand);
  EXPECT_EQ(s.printerPath, "LPT1.TXT");
  EXPECT_FALSE(s.seedGiven);
  EXPECT_EQ(s.recoveryDir, "");
}

// The command's words part at any white space; a fault list may end in one comma.
TEST(Settings, SplitsPrinterWordsAndFaultItems) {
  // In the last row the byte 0xa0 must stay inside its word, although some locales class it as a
  // space. Its literal is split because the b would otherwise be read as another hex digit.
  const struct {
    std::string printer;
    std::vector<std::string> words;
    // clang-format off
  } commands[] = {
      {"|lp", {"lp"}},
      {"| lp\t-o\n\v raw\f\r", {"lp", "-o", "raw"}},
      {"|a\xa0" "b  c", {"a\xa0" "b", "c"}},
  };
  // clang-format on
  for (const auto& c : commands) {
    SCOPED_TRACE(c.printer);
    kt::Settings s;
    ASSERT_EQ(parse({{"KT_PRINTER", c.printer}}, s), "");
    EXPECT_EQ(s.printerCommand, c.words);
  }
  kt::Settings s;
  ASSERT_EQ(parse({{"KT_FAULT", "print:7,"}}, s), "");
  EXPECT_EQ(s.faults.print, 7);
  EXPECT_FALSE(s.faults.create);
  // Only one comma at the very end is forgiven. A leading comma puts an empty item before create,
  // and in "create,," an empty item remains between the two commas; both are refused as an unknown
  // fault with an empty name.
  EXPECT_NE(parse({{"KT_FAULT", ",create"}}, s).find("KT_FAULT: unknown fault \"\""), std::string::npos);
  EXPECT_NE(parse({{"KT_FAULT", "create,,"}}, s).find("unknown fault \"\""), std::string::npos);
}

TEST(Settings, RefusesUnusableValues) {
  // Among the seeds, -1 is refused rather than wrapped round, and 18446744073709551616 is one past
  // the largest. A fault on record 0 is refused because records count from 1.
  const struct {
    std::map<std::string, std::string> env;
    std::string mentions;
  } cases[] = {
      {{{"KT_KEYS", "Enter"}}, "needs KT_HEADLESS=1"},
      {{{"KT_HEADLESS", "yes"}}, "KT_HEADLESS"},
      {{{"KT_SEED", "12a"}}, "KT_SEED"},
      {{{"KT_SEED", "-1"}}, "KT_SEED"},
      {{{"KT_SEED", ""}}, "KT_SEED"},
      {{{"KT_SEED", "18446744073709551616"}}, "KT_SEED"},
      {{{"KT_PRINTER", ""}}, "KT_PRINTER"},
      {{{"KT_PRINTER", "|"}}, "KT_PRINTER"},
      {{{"KT_PRINTER", "|  "}}, "KT_PRINTER"},
      {{{"KT_SOUND_LOG", ""}}, "KT_SOUND_LOG"},
      {{{"KT_SOUND_WAV", ""}}, "KT_SOUND_WAV"},
      {{{"KT_RECOVERY_DIR", ""}}, "KT_RECOVERY_DIR"},
      {{{"KT_FAULT", "record:0"}}, "KT_FAULT"},
      {{{"KT_FAULT", "explode"}}, "KT_FAULT"},
  };
  for (const auto& c : cases) {
    // A new object for each case, so nothing accepted earlier can affect the result.
    kt::Settings s;
    const std::string e = parse(c.env, s);
    EXPECT_NE(e.find(c.mentions), std::string::npos)
        << c.env.begin()->first << "=" << c.env.begin()->second << ": " << e;
    // The message must be a single line without a line feed of its own.
    EXPECT_EQ(e.find('\n'), std::string::npos);
  }
}

}  // namespace
