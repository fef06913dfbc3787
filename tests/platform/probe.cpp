// A small program of the platform for the tests: each argument is one
// command, carried out in order. Output lines go to standard output.
//   init                    DetectGraph + InitGraph; prints "graph D" (the driver after it)
//   restore                 RestoreCrtMode
//   color:C  fill:P,C  bar:L,T,R,B  line:X1,Y1,X2,Y2  pixel:X,Y,C  text:X,Y,STRING
//   getpixel:X,Y            prints "pixel N"
//   key                     readKey; prints "key N"
//   byte                    readKeyByte; prints "byte N"
//   test                    keyPressed; prints "pressed 0|1"
//   input                   readInput; prints "key N" or "pointer ACTION BUTTON X Y" (the enums' numbers)
//   clock                   prints "clock MS" (the virtual clock)
//   sound:F  nosound  delay:MS
//   print:TEXT              printerWrite with \n \r \\ \xHH escapes; prints "print-error CODE TEXT" on failure
//   endjob                  printerEndJob; prints "endjob ok" or "endjob-error CODE TEXT"
//   printlines:N            prints "line I\n" N times, 10 ms apart in real time; reports each failure
//   create:NAME  write:HEX16  commit  abandon   record file writing; errors as "io-error CODE TEXT"
//   read:NAME               prints "record HEX" per record, then "eof"
//   random:N,COUNT          randomize, then COUNT numbers below N on one line
//   params                  prints paramCount and each paramStr
//   echo:TEXT               consoleWrite(TEXT + "\n")
//   exit:N                  terminate(N)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace {

constexpr int kRecordSize = 8;  // the size the probe reads and writes

std::vector<int> numbers(const std::string& s) {
  std::vector<int> v;
  size_t i = 0;
  while (i <= s.size()) {
    const size_t comma = s.find(',', i);
    const std::string part = s.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
    v.push_back(std::atoi(part.c_str()));
    if (comma == std::string::npos) break;
    i = comma + 1;
  }
  return v;
}

std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'n') out += '\n';
    else if (c == 'r') out += '\r';
    else if (c == 'x' && i + 2 < s.size() + 1) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else out += c;
  }
  return out;
}

void say(const std::string& line) { kt::consoleWrite(line + "\n"); }

void report(const kt::IoError& e) {
  if (e) say("io-error " + std::to_string(e.code) + " " + e.text);
}

}  // namespace

int main(int argc, char** argv) {
  kt::startPlatform(argc, argv, "probe");
  kt::RecordWriter writer;
  for (int a = 1; a < argc; ++a) {
    const std::string cmd = argv[a];
    const size_t colon = cmd.find(':');
    const std::string verb = cmd.substr(0, colon);
    const std::string arg = colon == std::string::npos ? "" : cmd.substr(colon + 1);
    const std::vector<int> n = numbers(arg);
    if (verb == "init") {
      int16_t driver = bgi::Detect, mode = 0;
      bgi::InitGraph(driver, mode, "");
      say("graph " + std::to_string(driver));
    } else if (verb == "restore") {
      bgi::RestoreCrtMode();
    } else if (verb == "color") {
      bgi::SetColor(n[0]);
    } else if (verb == "fill") {
      bgi::SetFillStyle(n[0], n[1]);
    } else if (verb == "bar") {
      bgi::Bar(n[0], n[1], n[2], n[3]);
    } else if (verb == "line") {
      bgi::Line(n[0], n[1], n[2], n[3]);
    } else if (verb == "pixel") {
      bgi::PutPixel(n[0], n[1], n[2]);
    } else if (verb == "text") {
      const size_t c2 = arg.find(',', arg.find(',') + 1);
      bgi::OutTextXY(n[0], n[1], unescape(arg.substr(c2 + 1)));
    } else if (verb == "getpixel") {
      say("pixel " + std::to_string(bgi::GetPixel(n[0], n[1])));
    } else if (verb == "key") {
      say("key " + std::to_string(kt::readKey()));
    } else if (verb == "byte") {
      say("byte " + std::to_string(kt::readKeyByte()));
    } else if (verb == "input") {
      const kt::Input in = kt::readInput();
      const kt::PointerEvent& p = in.pointer;
      say(in.isPointer
              ? "pointer " + std::to_string(static_cast<int>(p.action)) + " " +
                    std::to_string(static_cast<int>(p.button)) + " " + std::to_string(p.x) + " " + std::to_string(p.y)
              : "key " + std::to_string(in.key));
    } else if (verb == "test") {
      say(std::string("pressed ") + (kt::keyPressed() ? "1" : "0"));
    } else if (verb == "clock") {
      say("clock " + std::to_string(kt::headlessClockMs()));
    } else if (verb == "sound") {
      kt::sound(static_cast<uint16_t>(n[0]));
    } else if (verb == "nosound") {
      kt::noSound();
    } else if (verb == "delay") {
      kt::delay(static_cast<uint16_t>(n[0]));
    } else if (verb == "print") {
      if (kt::IoError e = kt::printerWrite(unescape(arg))) say("print-error " + std::to_string(e.code) + " " + e.text);
    } else if (verb == "endjob") {
      const kt::IoError e = kt::printerEndJob();
      say(e ? "endjob-error " + std::to_string(e.code) + " " + e.text : std::string("endjob ok"));
    } else if (verb == "printlines") {
      for (int i = 1; i <= n[0]; ++i) {
        if (kt::IoError e = kt::printerWrite("line " + std::to_string(i) + "\n"))
          say("print-error " + std::to_string(i) + " " + std::to_string(e.code) + " " + e.text);
        usleep(10000);
      }
    } else if (verb == "create") {
      report(kt::createRecordFile(arg, writer));
    } else if (verb == "write") {
      uint8_t rec[kRecordSize] = {};
      for (int i = 0; i < kRecordSize && 2 * i + 1 < static_cast<int>(arg.size()); ++i)
        rec[i] = static_cast<uint8_t>(std::stoi(arg.substr(2 * static_cast<size_t>(i), 2), nullptr, 16));
      report(kt::writeRecord(writer, rec));
    } else if (verb == "commit") {
      report(kt::commitRecordFile(writer));
    } else if (verb == "abandon") {
      kt::abandonRecordFile(writer);
    } else if (verb == "read") {
      kt::RecordReader r;
      if (!kt::openRecordFile(arg, r)) {
        say("cannot-open");
        continue;
      }
      while (!kt::endOfFile(r)) {
        uint8_t rec[kRecordSize];
        const int got = kt::readRecord(r, rec);
        std::string hex;
        char b[3];
        for (int i = 0; i < got; ++i) {
          std::snprintf(b, sizeof b, "%02x", rec[i]);
          hex += b;
        }
        say("record " + hex);
      }
      kt::closeRecordFile(r);
      say("eof");
    } else if (verb == "random") {
      kt::randomize();
      std::string line = "random";
      for (int i = 0; i < n[1]; ++i) line += " " + std::to_string(kt::randomBelow(static_cast<uint32_t>(n[0])));
      say(line);
    } else if (verb == "params") {
      say("params " + std::to_string(kt::paramCount()));
      for (int i = 1; i <= kt::paramCount(); ++i) say("param " + kt::paramStr(i));
    } else if (verb == "echo") {
      say(arg);
    } else if (verb == "exit") {
      kt::terminate(n[0]);
    } else {
      std::fprintf(stderr, "probe: unknown command %s\n", cmd.c_str());
      return 64;
    }
  }
  return 0;
}
