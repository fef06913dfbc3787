// The printer channel through the probe: a file opened for appending, a
// command fed on its standard input, and failures reported line by line.
#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

kttest::RunResult probe(std::vector<std::string> args, std::map<std::string, std::string> env,
                        const std::filesystem::path& cwd = {}) {
  kttest::RunOptions o;
  o.args = std::move(args);
  o.env = std::move(env);
  o.env["KT_KEYS"] = "";
  o.cwd = cwd;
  return kttest::run(kttest::programPath("tests/platform/platform_probe").string(), o);
}

TEST(Printer, FileIsAppendedWithBytesUnchanged) {
  kttest::TempDir dir;
  const auto out = dir / "printer.txt";
  kttest::writeFile(out, "earlier listing\r\n");
  auto r = probe({"print:a\\r\\n", "print:b\\xa2\\x0c", "print:\\r\\n", "print:tail"}, {{"KT_PRINTER", out.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(kttest::readFile(out), "earlier listing\r\na\r\nb\xa2\x0c\r\ntail");
}

// KT_PRINTER_ENCODING=utf-8: every byte of code page 437 as the system's
// iconv turns it into UTF-8, line by line as before; cp437 is the default.
TEST(Printer, Utf8TurnsEveryCodePage437ByteIntoItsCharacter) {
  kttest::TempDir dir;
  std::string all, escaped;
  for (int b = 0; b < 256; ++b) {
    all += static_cast<char>(b);
    static const char kHex[] = "0123456789abcdef";
    escaped += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
  }
  kttest::writeFile(dir / "cp437", all);
  kttest::RunOptions o;
  o.args = {"-c", "iconv -f CP437 -t UTF-8 < " + (dir / "cp437").string()};
  o.headless = false;
  const auto iconv = kttest::run("/bin/sh", o);
  ASSERT_EQ(iconv.status, 0) << iconv.err;
  ASSERT_GT(iconv.out.size(), all.size());
  for (const char* encoding : {"utf-8", "cp437", ""}) {
    SCOPED_TRACE(encoding);
    const auto out = dir / (std::string("printed-") + encoding);
    std::map<std::string, std::string> env = {{"KT_PRINTER", out.string()}};
    if (*encoding) env["KT_PRINTER_ENCODING"] = encoding;
    const auto r = probe({"print:" + escaped, "echo:done"}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(kttest::readFile(out) == (std::string(encoding) == "utf-8" ? iconv.out : all));
  }
}

TEST(Printer, DefaultIsLpt1TxtOpenedAtTheFirstByte) {
  kttest::TempDir dir;
  auto r = probe({"echo:nothing printed"}, {}, dir.path());
  EXPECT_FALSE(std::filesystem::exists(dir / "LPT1.TXT"));
  r = probe({"print:x\\n"}, {}, dir.path());
  EXPECT_EQ(kttest::readFile(dir / "LPT1.TXT"), "x\n");
}

TEST(Printer, CommandGetsTheBytesWithoutAShell) {
  kttest::TempDir dir;
  const auto out = dir / "piped.txt";
  auto r = probe({"print:one\\r\\n", "print:two\\xa2\\n"}, {{"KT_PRINTER", "|tee " + out.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(kttest::readFile(out), "one\r\ntwo\xa2\n");
  EXPECT_EQ(r.out, "one\r\ntwo\xa2\n");  // tee's own copy, finished before the program ended

  // Quotes, semicolons and dollars would mean something to a shell; here they are plain words.
  r = probe({"print:x\\n"}, {{"KT_PRINTER", "|echo ';' \"$HOME\""}});
  EXPECT_EQ(r.out.rfind("';' \"$HOME\"\n", 0), 0u) << r.out;  // echo may leave before reading its input
}

TEST(Printer, FailuresAreReportedAtTheLineAndNeverFatal) {
  kttest::TempDir dir;
  // A command that goes away: later lines fail with a broken pipe, and SIGPIPE does not kill.
  auto r = probe({"printlines:40", "echo:done"}, {{"KT_PRINTER", "|true"}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("print-error 40 32 "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("closed its input"), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with("done\n"));

  const struct {
    std::string printer;
    std::string expect;
  } cases[] = {
      {"|no-such-printer-command-kt", "print-error 2 can't start printer command no-such-printer-command-kt"},
      {(dir / "missing" / "lpt").string(), "print-error 2 can't open " + (dir / "missing" / "lpt").string()},
  };
  for (const auto& c : cases) {
    r = probe({"print:ab", "print:c\\n", "print:d\\n", "echo:done"}, {{"KT_PRINTER", c.printer}});
    EXPECT_EQ(r.status, 0) << c.printer;
    // One report for each line, at its line feed.
    EXPECT_EQ(r.out.find(c.expect), 0u) << r.out;
    EXPECT_NE(r.out.find("\n" + c.expect), std::string::npos) << r.out;
    EXPECT_TRUE(r.out.ends_with("\ndone\n")) << r.out;
  }
}

// Each job starts the command at its first byte and ends its input at its
// end; how the command ended is the job's result.
TEST(Printer, EachJobIsOneRunOfTheCommand) {
  kttest::TempDir dir;
  const auto script = dir / "job.sh";
  kttest::writeFile(script, "#!/bin/sh\nn=1; while [ -e \"$0.$n\" ]; do n=$((n+1)); done\ncat > \"$0.$n\"\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  auto r = probe({"endjob", "print:one\\r\\n", "print:two\\n", "endjob", "print:three\\n", "endjob"},
                 {{"KT_PRINTER", "|" + script.string()}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "endjob ok\nendjob ok\nendjob ok\n");
  EXPECT_EQ(kttest::readFile(dir / "job.sh.1"), "one\r\ntwo\n");
  EXPECT_EQ(kttest::readFile(dir / "job.sh.2"), "three\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "job.sh.3"));

  // A failing command fails its job only; the next job starts it again.
  kttest::writeFile(script, "#!/bin/sh\ncat > /dev/null; exit 7\n");
  r = probe({"print:a\\n", "endjob", "print:b\\n", "endjob"}, {{"KT_PRINTER", "|" + script.string()}});
  EXPECT_EQ(r.out, "endjob-error 5 printer command " + script.string() + " failed with exit status 7\n" +
                       "endjob-error 5 printer command " + script.string() + " failed with exit status 7\n");
}

TEST(Printer, InjectedFaultFailsTheNthLineOnly) {
  kttest::TempDir dir;
  const auto out = dir / "p.txt";
  auto r = probe({"print:1\\n2\\n", "print:3\\n"}, {{"KT_PRINTER", out.string()}, {"KT_FAULT", "print:2"}});
  EXPECT_EQ(r.out.rfind("print-error 5 ", 0), 0u) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
  EXPECT_EQ(kttest::readFile(out), "1\n3\n");
}

}  // namespace
