// The machine services the three programs use besides graphics: start-up and
// settings, keyboard buffer, speaker and clock, console, printer, record files,
// command line and random numbers. Nothing here exposes SDL. Each section
// names the file under platform/ that builds it.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

// --- start: startup.cpp, standard_options.cpp --------------------------------
// First call of every program: reads the KT_* settings (a bad one ends the
// program with a one-line message and status 2), keeps the command line and
// chooses the window or the headless backend. programName titles the window
// and names Print Screen pictures.
void startPlatform(int argc, char** argv, const char* programName);

// Called before startPlatform: a first argument of exactly --help prints
// helpText, --version prints "<programName> (ktsuite) <version>"; either ends
// the program with status 0. Any other command line returns at once.
void answerStandardOptions(int argc, char** argv, const char* programName, std::string_view helpText);

// The first call of a program that has no screen, keys or sound device (the
// converter), in place of startPlatform: the settings are read, and a bad one
// refused, as there, but it runs headless whatever they say and without a
// key script. Waits return at once; the speaker's sound goes only to the
// sound files (KT_SOUND_WAV, KT_SOUND_LOG) and to a sound recording.
void startToolPlatform(int argc, char** argv, const char* programName);

// --- end: process/lifetime.cpp -----------------------------------------------
// Ends the program with the given status, after closing what the platform
// holds open (sound files are finished), with std::exit.
[[noreturn]] void terminate(int status);

// One action that runs first when the program ends, however it ends: its own
// terminate, the window's close button, the end of a key script. Setting it
// again replaces it; it runs at most once.
using EndAction = void (*)();
void setEndAction(EndAction action);

// --- the document: document.cpp ----------------------------------------------
// What the program has open (a file name, shown as it stands) and whether it
// holds changes not yet saved. The backend may show it (the window's title)
// or act on it (the page asks before it is left with unsaved changes).
void setDocumentState(std::string_view name, bool unsaved);

// Where the program can be ended without warning and without its end action
// (a browser ending its tab), the machine asks now and then for the work
// that is not saved: the action writes it to the file path, as a save would,
// and says whether there was any. It may be asked between any two drawing
// calls, and must draw nothing.
using KeepWorkAction = bool (*)(const std::string& path);
void setKeepWorkAction(KeepWorkAction action);

// --- the screen in words: screen_words.cpp ----------------------------------
// What a part of the screen says where it is only pixels, for a reader that
// can't see them (the page's live region): part names the place ("status",
// "note", "choice"), words are the code page 437 text shown there. Words
// equal to the part's last ones are not passed on.
void describeScreen(std::string_view part, std::string_view words);
// Where the program's cursor stands on the screen; a backend that shows the
// screen larger around a point (the page's zoom) follows it.
void cursorIsAt(int x, int y);

// --- keyboard: keyboard.cpp --------------------------------------------------
// The DOS-style key buffer: an ordinary key is its code page 437 byte, an
// extended key is 0 followed by its scan code.
uint8_t readKeyByte();  // blocking
bool keyPressed();      // is a byte waiting? Leaves it in the buffer.

using KeyCode = uint8_t;

// The key reader of both editors. Blocks until a key is available and
// returns its code: the character code of an ordinary key, or the scan code
// that follows the 0 byte of an extended key. The two share one byte, so a
// scan code acts as the character with the same code (Up, 72, is "H").
KeyCode readKey();

// --- pointer --------------------------------------------------------------------
// The mouse, a finger or a pen on the screen: pressed, moved while pressed and
// released, in screen pixels (x 0..639, y 0..479; a point beyond the screen is
// taken at its edge). Pointer events wait in the key buffer with the keys, in
// the order they came: keyPressed counts them, readKey and readKeyByte pass
// over them, readInput gives both.
enum class PointerAction : uint8_t { kDown, kMove, kUp };
enum class PointerButton : uint8_t { kPrimary, kSecondary };
struct PointerEvent {
  PointerAction action = PointerAction::kDown;
  PointerButton button = PointerButton::kPrimary;
  int16_t x = 0, y = 0;
};

struct Input {
  bool isPointer = false;
  KeyCode key = 0;       // a key: its code, as readKey gives it
  PointerEvent pointer;  // a pointer event
};
// Blocks until a key or a pointer event is available and returns it.
Input readInput();

// The codes readKey gives for the keys the programs name: characters for
// Enter and Escape, scan codes for the rest.
namespace key {
constexpr KeyCode kBackspace = 8;
constexpr KeyCode kCtrlY = 25;
constexpr KeyCode kCtrlZ = 26;
constexpr KeyCode kEnter = 13;
constexpr KeyCode kEscape = 27;
constexpr KeyCode kF1 = 59;
constexpr KeyCode kF2 = 60;
constexpr KeyCode kF3 = 61;
constexpr KeyCode kF4 = 62;
constexpr KeyCode kF5 = 63;
constexpr KeyCode kF6 = 64;
constexpr KeyCode kF7 = 65;
constexpr KeyCode kF8 = 66;
constexpr KeyCode kF9 = 67;
constexpr KeyCode kF10 = 68;
constexpr KeyCode kHome = 71;
constexpr KeyCode kUp = 72;
constexpr KeyCode kPageUp = 73;
constexpr KeyCode kLeft = 75;
constexpr KeyCode kRight = 77;
constexpr KeyCode kEnd = 79;
constexpr KeyCode kDown = 80;
constexpr KeyCode kPageDown = 81;
constexpr KeyCode kInsert = 82;
constexpr KeyCode kDelete = 83;
constexpr KeyCode kF11 = 133;
constexpr KeyCode kF12 = 134;
}  // namespace key

// --- names typed and shown: text/cp437.cpp -----------------------------------
// File names (UTF-8) typed and shown in code page 437, the keys', the
// screen's and the printer's: the name as the screen shows it (each
// character that code page has as itself, the nearest where it has none:
// "Ó" as "O", a typographic quote as a plain one, "?" for the rest; a byte
// that is no UTF-8 taken for Latin-1), a typed byte added to it as its
// character, its last character taken off.
std::string nameOnScreen(std::string_view name);
void appendTypedToName(std::string& name, uint8_t typed);
void dropLastOfName(std::string& name);

// --- speaker and clock: sound/speaker.cpp ------------------------------------
void sound(uint16_t hz);  // 18 Hz or less is ignored
void noSound();
void delay(uint16_t ms);  // 0 returns at once
void beep();              // 500 Hz for 80 ms: the editors' one short beep

// --- console: text/console.cpp -----------------------------------------------
void consoleWrite(std::string_view text);  // standard output, no line end added
void clearTextScreen();
// One line on standard error, after the program's name ("tunedit: text"):
// what went wrong outside the screen, such as a failed save's reason. It
// stays one line: control characters in it are shown as escapes.
void errorLine(std::string_view text);

// Text from outside (a file's content, a name from the command line) as a
// message quotes it (text/shown_text.cpp): at most 40 characters and 64 bytes
// (of a longer text its start and its end, "…" between), control characters
// and bytes that are not UTF-8 as escapes (\n, \x1b), a backslash as \\.
std::string shownText(std::string_view text);

// --- errors of files and printer --------------------------------------------
struct IoError {
  int code = 0;      // 0: no error; otherwise an errno-style code
  std::string text;  // what went wrong, for standard error
  explicit operator bool() const { return code != 0; }
};

// --- printer ("LPT1"): text/printer.cpp --------------------------------------
// Bytes pass unchanged; every line feed hands the line over and flushes it.
// The destination is opened at the first byte of a job. Returns the first failure.
IoError printerWrite(std::string_view bytes);
// Text in UTF-8 (a file's name): as nameOnScreen gives it, or as it is when the
// printer takes UTF-8 (KT_PRINTER_ENCODING=utf-8).
IoError printerWriteText(std::string_view utf8);
// Ends the job: the destination is closed, and a printer command gets the end
// of its input and is waited for. A command that fails (exit status other
// than 0, ended by a signal) or leaves part of its input unread fails the job.
IoError printerEndJob();

// --- file stamps: files/file_stamp.cpp ---------------------------------------
// What a file was when a program read or last wrote it: a save checks it
// against the file as it is now before it replaces the file.
struct FileStamp {
  bool exists = false;
  long long size = 0;  // -1: there, but it can't be read
  long long modifiedNs = 0;
  uint64_t hash = 0;  // of its bytes
};
FileStamp stampFile(const std::string& name);
// The same file: neither exists, or both with the same size, time and bytes.
bool sameFile(const FileStamp& a, const FileStamp& b);
// Someone else has written the file since it was known: a regular file is
// there, and it is not the file known (one that has gone is not in the way
// of a save, and a folder in the way fails it as before).
bool replacedSince(const std::string& name, const FileStamp& known);

// --- recovery files: files/recovery_file.cpp, files/desktop/recovery_list.cpp --
// A new file for what a program would otherwise lose at its end, in the
// recovery folder: KT_RECOVERY_DIR if set, else in a window
// $XDG_STATE_HOME/ktsuite/recovered (~/.local/state/ktsuite/recovered), made
// if missing. Named stem + "-YYYYMMDD-HHMMSS" (local time) + extension, with
// "-2", "-3" ... added while that is taken. No path and no error headless
// without KT_RECOVERY_DIR.
struct RecoveryFile {
  std::string path;  // empty: nothing is to be written
  IoError error;
};
// The name is taken when the file is made, exclusively, so that programs
// ending in the same second never share one.
RecoveryFile newRecoveryFile(const std::string& stem, const std::string& extension);
// Once the program has written what it keeps to file.path (or failed to:
// written says), a failure gives the name back; else the file whose changes
// it keeps (its name as the program has it, and that file as the program
// last read or wrote it) is noted beside it, for --recover.
void finishRecoveryFile(const RecoveryFile& file, const IoError& written, const std::string& origin,
                        const FileStamp& originStamp);

// The recovery files of one program, told by their extension (".png",
// ".SND"), newest first.
std::vector<std::string> recoveryFiles(const std::string& extension);
struct RecoveredFile {
  std::string path;       // the newest recovery file; empty when there is none
  std::string origin;     // the file whose changes it keeps (when not noted, told by its name)
  FileStamp originStamp;  // that file as the program last read or wrote it
  IoError error;          // why there is none
};
RecoveredFile newestRecoveryFile(const std::string& extension);
// A recovery file whose work has been saved goes, with its note.
void removeRecoveryFile(const std::string& path);
// At a program's start: when the recovery folder holds files of its kind,
// one line on standard error says so, and for a few seconds the window's
// title ("2 recuperados: paint --recover").
void announceRecoveryFiles(const std::string& extension);
// Called before startPlatform, as answerStandardOptions: a first argument
// of --recover=list prints the program's recovery files, newest first, one
// a line, and ends it with status 0; any other --recover=... is refused
// with status 2. Other command lines return at once.
void answerRecoveryList(int argc, char** argv, const char* programName, const std::string& extension);

// --- record files in the current directory: files/record_file.cpp ------------
// Files read and written as sequences of records of the size the caller gives.
// A reader takes the file in reads of kRecordReadAhead bytes, so that a
// melody file (at most 600 records of 8 bytes) comes in one read. It reads
// the length the file had when it was opened.
constexpr int kRecordReadAhead = 4800;
struct RecordReader {
  int fd = -1;
  long long unread = 0;  // bytes of the file not yet in the buffer
  int start = 0;         // buffer[start..end) not yet handed out
  int end = 0;
  uint8_t buffer[kRecordReadAhead];
};
bool openRecordFile(const std::string& name, RecordReader& file);  // read only
bool endOfFile(RecordReader& file);
// Reads the next record into rec; returns the number of bytes read,
// rec.size() for a whole record, less at the end of the file (those bytes
// are in rec[0..n-1]).
int readRecord(RecordReader& file, std::span<uint8_t> rec);
void closeRecordFile(RecordReader& file);

// Creating a file replaces an existing one atomically: records go to a
// temporary file next to it (".NAME.XXXXXX.tmp", locked while it is
// written), and commit puts it in place. Until commit succeeds the old file
// stays as it was. Creating also removes the temporaries that earlier
// writers of the same file left behind (killed, or on a machine that went
// down): those that no writer holds any more.
struct RecordWriter {
  int fd = -1;
  std::string name;
  std::string tempName;
  int recordsWritten = 0;
  uint64_t hash = 0;        // of the records written
  FileStamp written;        // after commit: the file as it was put in place
  bool uninjected = false;  // a file of the platform's own that KT_FAULT leaves alone
};
IoError createRecordFile(const std::string& name, RecordWriter& file);
IoError writeRecord(RecordWriter& file, std::span<const uint8_t> rec);
IoError commitRecordFile(RecordWriter& file);  // flush, rename, flush the directory
void abandonRecordFile(RecordWriter& file);    // removes the temporary file
bool fileExists(const std::string& name);
// Whether a file of that name could be made (files/writable_folder.cpp): its
// folder (the current one for a name without a folder) is there and can be
// written. The error names the folder and says why not.
IoError checkFolderOf(const std::string& name);

// --- whole files: files/whole_file.cpp ---------------------------------------
// Reads the whole file into bytes. A file larger than maxBytes is not read
// and fails with EFBIG.
IoError readWholeFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& bytes);
// The same with more to refuse before the file is read.
struct WholeFileRules {
  size_t maxBytes = 0;
  bool plainFileOnly = false;  // a FIFO or a device is not read: EINVAL, "not a file"
  std::span<const uint8_t>
      beginning;  // a file that does not begin so is read no further: EILSEQ, before its size counts
};
IoError readWholeFile(const std::string& name, const WholeFileRules& rules, std::vector<uint8_t>& bytes);
// The same of standard input, to its end.
IoError readStandardInput(size_t maxBytes, std::vector<uint8_t>& bytes);
bool isFolder(const std::string& name);
// Standard output as a file, for a converter's "-": bytes as they are.
bool standardOutputIsTerminal();
IoError writeStandardOutput(std::span<const uint8_t> bytes);

// --- sound recordings: sound/sound_recording.cpp -----------------------------
// From here on the speaker's sound also goes to the WAV file name, written as
// KT_SOUND_WAV writes it (mono, 16-bit, 48000 Hz) into a temporary file beside
// it. Finishing puts it in place atomically; until then, and after any
// failure, an earlier file of that name stays as it was. For the programs of
// startToolPlatform, whose waits render the sound at once. lengthMs, when
// known, is how long the sound will be: one that a WAV file can't hold (4 GB)
// is refused before anything is written.
IoError startSoundRecording(const std::string& name, uint64_t lengthMs = 0);
// The same onto standard output, where the header comes first: the length
// must be known, and the sound must be that long.
IoError startSoundRecordingToOutput(uint64_t lengthMs);
// The first failed write of the recording, if any: nothing more is written
// after it, so a program can stop rendering there.
IoError soundRecordingError();
IoError finishSoundRecording();
void abandonSoundRecording();

// --- picture files: pictures/picture_file.cpp --------------------------------
// PNG pictures, named as given (a name without a folder is in the current
// directory). Their pixels come and go as bgi bitmaps (bgi::GetImage and
// bgi::PutImage).
struct PictureRead {
  bool missing = false;  // no file of that name: nothing was read
  IoError error;         // there is one, and it can't be read as a picture (why, with its name)
  // What is wrong with it, when there is an error.
  enum class Trouble : uint8_t { kNone, kNotAFile, kUnreadable, kNotPng, kDamaged, kTooLarge } trouble = Trouble::kNone;
  // The bitmap is the picture exactly: width x height pixels, each opaque and
  // exactly one of the 16 colours, in samples of at most 8 bits. Saving the
  // bitmap keeps the picture as it was.
  bool exact = false;
};
// Reads the picture into a width x height bitmap, each pixel the nearest of
// the 16 colours (plain RGB distance, ties to the lower number, transparency
// over black). A larger picture is cut at the right and the bottom, a smaller
// one lies at the top left on black. The file's first bytes must be a PNG's,
// it may be at most 50 MiB (refused from its size before it is read), and
// a picture of more than 4096 x 4096 pixels (16777216 in any shape), of more
// than 65536 in a row, or whose pixels take more than those of 4096 x 4096
// in 8-bit RGB, is refused before it is decoded. Decoding takes memory for
// a few rows of the picture beside the file's bytes, and stops at the end of
// the rows its header gives: pixels past them make a damaged file.
PictureRead openPicture(const std::string& name, int width, int height, std::vector<uint8_t>& bitmap);
// Writes a bitmap as a 4-bit indexed PNG with the 16 colours as its palette,
// compressed, replacing the file atomically as a record file is (a temporary
// file beside it, flushed, renamed into place, the folder flushed). A failure
// leaves an earlier file whole. written (when given) gets the file as it was
// put in place (exists false when it was not).
IoError savePicture(const std::string& name, std::span<const uint8_t> bitmap, FileStamp* written = nullptr);

// --- command line: process/cmdline.cpp ---------------------------------------
int paramCount();
std::string paramStr(int i);  // 1..paramCount(); "" outside

// --- random numbers: random.cpp ----------------------------------------------
void randomize();                  // seeds from the time of day, or from KT_SEED
uint32_t randomBelow(uint32_t n);  // uniform 0..n-1; 0 when n is 0

}  // namespace kt
