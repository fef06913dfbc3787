// Writes shared.js, the page's copy of the values it shares with the
// programs, from the programs' own constants and tables: the build runs it
// (under node) each time one of them changes, so the two can't drift apart.
//   page_values OUTPUT.js
#include <cstdio>
#include <string>

#include "melody/melody_file.h"
#include "melody/note_list.h"
#include "platform/backends/browser/browser_page.h"
#include "platform/process/settings.h"
#include "platform/raster/raster.h"
#include "platform/sound/sample_rate.h"
#include "platform/text/cp437.h"

namespace {

// A JavaScript string literal: the characters as UTF-8, but quotes,
// backslashes and invisible characters as escapes.
std::string literal(const std::u32string& text) {
  std::string out = "'";
  for (const char32_t c : text) {
    if (c == '\'' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || (c >= 0x7F && c <= 0xA0)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    } else {
      kt::appendUtf8(out, c);
    }
  }
  return out + "'";
}

std::string literal(const std::string& ascii) { return literal(std::u32string(ascii.begin(), ascii.end())); }

// The Unicode characters of the code page 437 bytes 128..255, as the
// platform maps keys and text to them.
std::u32string cp437UpperHalf() {
  std::u32string half;
  for (int b = 128; b < 256; ++b) half += kt::unicodeOfCp437(static_cast<uint8_t>(b));
  return half;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: page_values OUTPUT.js\n");
    return 2;
  }
  const std::u32string cp437 = cp437UpperHalf();
  const struct {
    const char* name;
    std::string value;
    const char* what;
  } values[] = {
      {"SCREEN_WIDTH", std::to_string(raster::kWidth), "the screen, in pixels"},
      {"SCREEN_HEIGHT", std::to_string(raster::kHeight), nullptr},
      {"SAMPLE_RATE", std::to_string(kt::kSampleRate), "the speaker's samples a second"},
      {"RECORD_SIZE", std::to_string(melody::kRecordSize), "bytes of one note in a melody file"},
      {"NOTE_SLOTS", std::to_string(melody::kNoteSlots), "the notes of a melody, at most"},
      {"SILENT_UP_TO_HZ", std::to_string(melody::kSilentUpToHz), "a note of this frequency or less is silence"},
      {"MELODY_PREFIX", literal(melody::kFilePrefix), "a melody file's name: prefix, name part, suffix"},
      {"MELODY_SUFFIX", literal(melody::kFileSuffix), nullptr},
      {"PRINTOUT", literal(kt::Settings{}.printerPath), "the file the printer writes to"},
      {"WAKE_KEY", std::to_string(kt::page::kWakeOnKey), "what ends a program's sleep early"},
      {"WAKE_FRAME", std::to_string(kt::page::kWakeOnFrame), nullptr},
      {"STOPPED", std::to_string(static_cast<int>(kt::page::kStopped)), "a sleep's answer that ends the program"},
      {"SCREEN_PNG", literal(kt::page::kScreenPngPath), "where the program writes the screen as a PNG"},
      {"KEPT_WORK", literal(kt::page::kKeptWorkPath), "where the program writes its unsaved work"},
      {"CP437_HIGH", literal(cp437), "the characters of the code page 437 bytes 128..255"},
  };
  std::string js =
      "// Made by the build (platform/web/page_values.cpp) from the programs' own\n"
      "// constants and tables: the values the page shares with them.\n";
  for (const auto& v : values) {
    if (v.what) js += "// " + std::string(v.what) + "\n";
    js += "export const " + std::string(v.name) + " = " + v.value + ";\n";
  }

  FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(js.data(), 1, js.size(), f) != js.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "page_values: can't write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
