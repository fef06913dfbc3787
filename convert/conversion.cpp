#include "convert/conversion.h"

#include <algorithm>
#include <memory>

#include "melody/melody_file.h"
#include "melody/midi_file.h"
#include "melody/note_list.h"
#include "melody/ringtone.h"
#include "platform/platform.h"

namespace convert {

namespace {

bool endsWith(const std::string& name, const std::string& ending) {
  if (name.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    char c = name[name.size() - ending.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

const char* kindOf(Format f) {
  switch (f) {
    case Format::Melody: return "a melody file";
    case Format::Wav: return "a WAV file";
    case Format::Midi: return "a MIDI file";
    case Format::Ringtone: return "ringtone text";
    case Format::Unknown: break;
  }
  return "an unknown kind of file";
}

int refuse(const std::string& line) {
  kt::errorLine(line);
  return 2;
}

int written(const kt::IoError& e) {
  if (!e) return 0;
  kt::errorLine(e.text);
  return 1;
}

int writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  kt::RecordWriter file;
  kt::IoError e = kt::createRecordFile(name, file);
  if (!e) e = kt::writeRecord(file, bytes);
  if (!e) e = kt::commitRecordFile(file);
  kt::abandonRecordFile(file);
  return written(e);
}

// Plays the melody as the player does, each record a tone for its time,
// with a sound recording open, so that the WAV file holds what the player
// would sound. A write that fails (a full disk) ends the rendering there.
int writeWav(const Converter& c) {
  if (int status = written(kt::startSoundRecording(c.out))) return status;
  for (size_t at = 0; at + melody::kRecordSize <= c.input.size() && !kt::soundRecordingError();
       at += melody::kRecordSize) {
    uint8_t rec[melody::kRecordSize];
    std::copy_n(c.input.begin() + static_cast<std::ptrdiff_t>(at), melody::kRecordSize, rec);
    const melody::NoteRecord note = melody::decodeRecord(rec);
    kt::sound(static_cast<uint16_t>(note.frequency));
    kt::delay(static_cast<uint16_t>(note.duration));
    kt::noSound();
  }
  return written(kt::finishSoundRecording());
}

int writeMelody(const Converter& c, const melody::NoteList& sounds) {
  const melody::MadeMelody made = melody::melodyOfNoteList(sounds);
  if (made.dropped > 0)
    kt::errorLine(c.in + ": " + std::to_string(made.notes.size()) + " notes kept, " + std::to_string(made.dropped) +
                  " dropped (a melody has " + std::to_string(melody::kNoteSlots) + ")");
  const auto m = std::make_unique<melody::Melody>();
  melody::resetTable(*m);
  for (size_t i = 0; i < made.notes.size(); ++i) m->notes[i + 1] = made.notes[i];
  m->fileName = c.out;
  return written(melody::saveMelody(*m));
}

}  // namespace

Format formatOfName(const std::string& name) {
  if (endsWith(name, ".snd")) return Format::Melody;
  if (endsWith(name, ".wav")) return Format::Wav;
  if (endsWith(name, ".mid") || endsWith(name, ".midi")) return Format::Midi;
  if (endsWith(name, ".txt") || endsWith(name, ".rtttl")) return Format::Ringtone;
  return Format::Unknown;
}

std::string melodyName(const std::string& fileName) {
  std::string name = fileName.substr(fileName.rfind('/') + 1);
  if (endsWith(name, ".snd")) name.resize(name.size() - 4);
  if (name.rfind(melody::kFilePrefix, 0) == 0) name.erase(0, sizeof melody::kFilePrefix - 1);
  return name;
}

std::string takeArguments(Converter& c) {
  std::vector<std::string> names;
  for (int i = 1; i <= kt::paramCount(); ++i) {
    const std::string a = kt::paramStr(i);
    if (a == "--track" && i == kt::paramCount()) return "--track needs a track number (--track N, from 1)";
    if (a == "--track") {
      const std::string n = kt::paramStr(++i);
      int track = 0;
      for (char d : n) {
        if (d < '0' || d > '9' || track > 65535) return "--track takes a track number from 1, not \"" + n + "\"";
        track = track * 10 + (d - '0');
      }
      if (n.empty() || track == 0) return "--track takes a track number from 1, not \"" + n + "\"";
      c.track = track;
    } else if (a.rfind("--", 0) == 0) {
      return "unknown option " + a + " (usage: ktsuite-convert [--track N] IN OUT)";
    } else {
      names.push_back(a);
    }
  }
  if (names.size() != 2) return "usage: ktsuite-convert [--track N] IN OUT (ktsuite-convert --help says more)";
  c.in = names[0];
  c.out = names[1];
  const Format from = formatOfName(c.in), to = formatOfName(c.out);
  if (from == Format::Unknown || from == Format::Wav)
    return c.in + ": not a melody (.SND), MIDI (.mid) or ringtone text (.txt, .rtttl) by its name";
  if (from == Format::Melody && to != Format::Wav && to != Format::Midi)
    return c.out + ": a melody converts to a .wav or a .mid file, not to " + kindOf(to);
  if (from != Format::Melody && to != Format::Melody)
    return c.out + ": " + kindOf(from) + " converts to a melody file (KTNAME.SND), not to " + kindOf(to);
  if (c.track != 0 && from != Format::Midi) return "--track is for MIDI files, and " + c.in + " is " + kindOf(from);
  return "";
}

int runConverter(Converter& c) {
  if (kt::IoError e = kt::readWholeFile(c.in, kMaxInputBytes, c.input)) return refuse(e.text);
  switch (formatOfName(c.in)) {
    case Format::Melody:
      if (formatOfName(c.out) == Format::Wav) return writeWav(c);
      return writeBytes(c.out, melody::writeMidi(melody::noteListOfFile(c.input), melodyName(c.in)));
    case Format::Midi: {
      const melody::MidiMelody m = melody::readMidi(c.input, c.track);
      if (!m.ok) return refuse(c.in + ": " + m.error);
      return writeMelody(c, m.sounds);
    }
    case Format::Ringtone: {
      const std::string text(c.input.begin(), c.input.end());
      const melody::Ringtone r = melody::readRingtone(text);
      if (!r.ok) return refuse(c.in + ": " + r.error);
      return writeMelody(c, r.sounds);
    }
    case Format::Wav:
    case Format::Unknown: break;
  }
  return refuse(c.in + ": can't be converted");
}

}  // namespace convert
