// Each input read, made a melody when it is not one, and the melody written
// as the output's format asks.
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

// A name as the messages show it.
std::string inName(const Job& job) { return job.in == kStandardStream ? "standard input" : kt::shownText(job.in); }
std::string outName(const Job& job) { return job.out == kStandardStream ? "standard output" : kt::shownText(job.out); }

int refuse(const std::string& line) {
  kt::errorLine(line);
  return 2;
}

int written(const kt::IoError& e) {
  if (!e) return 0;
  kt::errorLine(e.text);
  return 1;
}

int writeBytes(const std::string& name, std::span<const uint8_t> bytes) {
  if (name == kStandardStream) return written(kt::writeStandardOutput(bytes));
  kt::RecordWriter file;
  kt::IoError e = kt::createRecordFile(name, file);
  if (!e) e = kt::writeRecord(file, bytes);
  if (!e) e = kt::commitRecordFile(file);
  kt::abandonRecordFile(file);
  return written(e);
}

// Standard input has no name to tell its kind: a MIDI file begins with
// MThd, a WAV file with RIFF; of the rest, text is ringtone text when it
// has no byte 0 (which a melody file's small numbers always hold).
Format sniffed(const std::vector<uint8_t>& bytes) {
  const auto begins = [&](const char* tag) { return bytes.size() >= 4 && std::equal(tag, tag + 4, bytes.begin()); };
  if (begins("MThd")) return Format::Midi;
  if (begins("RIFF")) return Format::Wav;
  const bool text = std::find(bytes.begin(), bytes.end(), 0) == bytes.end() &&
                    std::find(bytes.begin(), bytes.end(), ':') != bytes.end();
  return text ? Format::Ringtone : Format::Melody;
}

// What the output asks: "" or why it can't be written.
std::string checkOutput(const Converter& c, const Job& job) {
  if (job.to == Format::Unknown)
    return outName(job) + ": not a melody, WAV, MIDI or ringtone file by its name (-t wav|mid|txt|snd says which)";
  if (job.out == kStandardStream && job.to != Format::Ringtone && kt::standardOutputIsTerminal())
    return "standard output is a terminal, and " + std::string(kindOf(job.to)) +
           " is binary: send it to a file (> NAME) or a program (| aplay)";
  if (std::find(c.made.begin(), c.made.end(), job.out) != c.made.end())
    return outName(job) + ": made from another input already";
  return "";
}

// What the input's kind and the options ask: "" or why it can't be done.
std::string checkInput(const Converter& c, const Job& job) {
  const std::string in = inName(job);
  if (job.from == Format::Wav) return in + ": a WAV file, which is made here but not read";
  if (job.from == Format::Unknown)
    return in + ": not a melody (.SND), MIDI (.mid) or ringtone text (.txt, .rtttl) by its name";
  if (job.from == Format::Melody && job.to == Format::Melody)
    return outName(job) + ": a melody converts to a .wav, .mid or .txt file, not to " + kindOf(job.to);
  const char* kind = kindOf(job.from);
  if ((c.import.track != 0 || c.import.channel != 0) && job.from != Format::Midi)
    return std::string(c.import.track != 0 ? "--track" : "--channel") + " is for MIDI files, and " + in + " is " + kind;
  if (c.import.index != 0 && job.from != Format::Ringtone)
    return "--index is for ringtone text, and " + in + " is " + kind;
  if (c.importOptions && job.from == Format::Melody)
    return "--start, --trim, --transpose and --tempo are for MIDI files and ringtone text, and " + in + " is " + kind;
  return "";
}

// Plays the melody as the player does, each record a tone for its time,
// with a sound recording open, so that the WAV file holds what the player
// would sound. Its length is known first, so that a WAV file too long to
// hold it is refused before a byte is written.
int writeWav(const Job& job, std::span<const uint8_t> melody) {
  std::vector<melody::NoteRecord> notes;
  uint64_t ms = 0;
  for (size_t at = 0; at + melody::kRecordSize <= melody.size(); at += melody::kRecordSize) {
    uint8_t rec[melody::kRecordSize];
    std::copy_n(melody.begin() + static_cast<std::ptrdiff_t>(at), melody::kRecordSize, rec);
    notes.push_back(melody::decodeRecord(rec));
    ms += static_cast<uint16_t>(notes.back().duration);
  }
  const bool toOutput = job.out == kStandardStream;
  if (int status = written(toOutput ? kt::startSoundRecordingToOutput(ms) : kt::startSoundRecording(job.out, ms)))
    return status;
  for (const melody::NoteRecord& note : notes) {
    kt::sound(static_cast<uint16_t>(note.frequency));
    kt::delay(static_cast<uint16_t>(note.duration));
    kt::noSound();
  }
  return written(kt::finishSoundRecording());
}

int writeMidi(const Job& job, std::span<const uint8_t> melody, const std::string& name) {
  const melody::NoteList sounds = melody::noteListOfFile(melody);
  if (const int64_t n = melody::midiClampedTones(sounds); n > 0)
    kt::errorLine(outName(job) + ": " + std::to_string(n) + (n == 1 ? " tone lies" : " tones lie") +
                  " above 14080 Hz, the highest a MIDI key and its bend reach, and " + (n == 1 ? "is" : "are") +
                  " written at 14080 Hz");
  return writeBytes(job.out, melody::writeMidi(sounds, name));
}

int writeRingtone(const Job& job, std::span<const uint8_t> melody, const std::string& name) {
  const melody::RingtoneText r = melody::writeRingtone(melody::noteListOfFile(melody), name);
  if (r.offNote > 0)
    kt::errorLine(outName(job) + ": " + std::to_string(r.offNote) + " of " + std::to_string(r.tones) +
                  " tones are more than 25 cents from the nearest note, as the speaker's pitches are not all notes");
  const auto* bytes = reinterpret_cast<const uint8_t*>(r.text.data());
  return writeBytes(job.out, std::span<const uint8_t>(bytes, r.text.size()));
}

// The melody a MIDI file or ringtone text makes, with a line for each thing
// worth telling; 2 when it makes none.
int importMelody(const Converter& c, const Job& job, melody::MadeMelody& made) {
  const std::span<const uint8_t> bytes(c.input);
  const melody::Import r =
      job.from == Format::Midi
          ? melody::readMidi(bytes, c.import)
          : melody::readRingtone(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), c.import);
  const std::string in = inName(job);
  if (!r.ok) return refuse(in + ": " + r.error);
  if (!r.notice.empty()) kt::errorLine(in + ": " + r.notice);
  made = melody::melodyOfNoteList(r.sounds);
  made.dropped += r.notesPast;
  if (made.dropped > 0)
    kt::errorLine(in + ": " + std::to_string(made.notes.size()) + " notes kept, " + std::to_string(made.dropped) +
                  " dropped (a melody has " + std::to_string(melody::kNoteSlots) + ")");
  if (made.clamped > 0)
    kt::errorLine(in + ": " + std::to_string(made.clamped) + (made.clamped == 1 ? " note lies" : " notes lie") +
                  " outside the editor's 19..8570 Hz, kept at its nearest end");
  return 0;
}

int writeMelody(const Job& job, const std::vector<melody::NoteRecord>& notes) {
  if (job.out == kStandardStream) return writeBytes(job.out, melody::fileBytes(notes));
  const auto m = std::make_unique<melody::Melody>();
  melody::resetTable(*m);
  for (size_t i = 0; i < notes.size(); ++i) m->notes[i + 1] = notes[i];
  m->fileName = job.out;
  if (int status = written(melody::saveMelody(*m))) return status;
  if (const std::string hint = tuneditHint(job.out); !hint.empty()) kt::errorLine(hint);
  return 0;
}

// The melody's own name, for a MIDI track or a ringtone: the melody file's,
// the one an import makes, or for standard input the output's.
std::string nameOf(const Job& job) {
  if (job.in != kStandardStream) return job.from == Format::Melody ? melodyName(job.in) : importedName(job.in);
  if (job.out == kStandardStream) return "";
  return formatOfName(job.out) == Format::Melody ? melodyName(job.out) : importedName(job.out);
}

int readInput(Converter& c, const Job& job) {
  const kt::IoError e = job.in == kStandardStream ? kt::readStandardInput(kMaxInputBytes, c.input)
                                                  : kt::readWholeFile(job.in, kMaxInputBytes, c.input);
  return e ? refuse(e.text) : 0;
}

// The output of the input in hand: the melody it is or makes, in the output's format.
int makeOutput(const Converter& c, const Job& job) {
  std::vector<uint8_t> made;
  std::span<const uint8_t> melody(c.input);
  if (job.from != Format::Melody) {
    melody::MadeMelody m;
    if (int status = importMelody(c, job, m)) return status;
    if (job.to == Format::Melody) return writeMelody(job, m.notes);
    made = melody::fileBytes(m.notes);
    melody = made;
  }
  const std::string name = nameOf(job);
  if (job.to == Format::Wav) return writeWav(job, melody);
  if (job.to == Format::Midi) return writeMidi(job, melody, name);
  return writeRingtone(job, melody, name);
}

int convertJob(Converter& c, Job job) {
  const bool named = job.in != kStandardStream;
  std::string why = checkOutput(c, job);
  if (why.empty() && named) why = checkInput(c, job);
  if (!why.empty()) return refuse(why);
  if (int status = readInput(c, job)) return status;
  if (!named) job.from = sniffed(c.input);
  if (why = checkInput(c, job); !why.empty()) return refuse(why);
  const int status = makeOutput(c, job);
  if (status == 0) c.made.push_back(job.out);
  return status;
}

}  // namespace

int runConverter(Converter& c) {
  int worst = 0;
  for (const std::string& in : c.inputs) {
    Job job{in, c.out, in == kStandardStream ? Format::Unknown : formatOfName(in), c.to};
    std::string why;
    if (job.out.empty()) job.out = defaultOutput(c, job, why);
    if (job.to == Format::Unknown && job.out != kStandardStream) job.to = formatOfName(job.out);
    const int status = why.empty() ? convertJob(c, job) : refuse(why);
    worst = std::max(worst, status);
  }
  return c.inputs.size() > 1 && worst != 0 ? 2 : worst;
}

}  // namespace convert
