// The recovery files found again: listed newest first, the file each keeps
// the changes of (noted beside it when it was made), the notice at a
// program's start and --recover=list. The desktop's: the page has its own
// (files/browser/recovery_list.cpp).
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/recovery_folder.h"
#include "platform/platform.h"
#include "platform/process/lifetime.h"
#include "platform/process/settings.h"
#include "platform/seam/backend.h"

namespace kt {

namespace {

// Gives false when fewer than n characters are left from at, so a caller may probe near the end of
// a name without checking its length first.
bool digits(const std::string& s, size_t at, size_t n) {
  if (at + n > s.size()) return false;
  for (size_t i = at; i < at + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// "-YYYYMMDD-HHMMSS" at s[at].
bool timeAt(const std::string& s, size_t at) {
  // The 16 characters are a dash, eight digits, a dash and six digits. Only their shape is
  // checked, so a month of 99 passes too.
  return at + 16 <= s.size() && s[at] == '-' && digits(s, at + 1, 8) && s[at + 9] == '-' && digits(s, at + 10, 6);
}

// A recovery file's name: STEM-YYYYMMDD-HHMMSS, then -N for the second and
// later of one second, then the extension. Its sort key is the time and the
// counter, so that the newest comes first whatever its stem.
bool recoveryName(const std::string& name, const std::string& extension, std::string& key, size_t* stemSize = nullptr) {
  // Refusing a leading dot keeps the notes that notePath names out of the listing.
  if (name.empty() || name[0] == '.' || !name.ends_with(extension)) return false;
  std::string rest = name.substr(0, name.size() - extension.size());
  // A name without a counter is the first of its second, so it sorts just below the one ending in
  // -2, whose counter becomes 0002.
  std::string counter = "0001";
  const size_t dash = rest.rfind('-');
  // Stays 0 when there is no dash, which stops the next condition before it computes with npos.
  const size_t counted = dash == std::string::npos ? 0 : rest.size() - dash - 1;
  // At most four digits after the last dash make a counter, so the six of HHMMSS are never taken
  // for one. In A-20240102-030405-2 the last dash is at 17 and the time starts at 17 - 16 = 1; the
  // counter becomes 0002 and rest is cut back to A-20240102-030405.
  if (counted >= 1 && counted <= 4 && digits(rest, dash + 1, counted) && dash >= 16 && timeAt(rest, dash - 16)) {
    counter = std::string(4 - counted, '0') + rest.substr(dash + 1);
    rest.resize(dash);
  }
  // 17 is the 16 characters of the time and at least one of stem.
  if (rest.size() < 17 || !timeAt(rest, rest.size() - 16)) return false;
  // The key always has 20 characters, zero-padded, so comparing keys as text compares them by time
  // and then by counter.
  key = rest.substr(rest.size() - 16) + counter;
  if (stemSize) *stemSize = rest.size() - 16;
  return true;
}

// Without a note, the name it was made for, told by its own: the stem and
// the extension, in capitals when the stem has no small letters (paint's
// DIBUJO01.PNG).
std::string ownName(const std::string& path, const std::string& extension) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0: the whole path is the name.
  const std::string name = path.substr(path.rfind('/') + 1);
  std::string key;
  size_t stem = 0;
  if (!recoveryName(name, extension, key, &stem)) return "";
  std::string ending = extension;
  // Only a to z count as small, so a stem of digits alone gets the capital extension too.
  const bool small =
      std::any_of(name.begin(), name.begin() + static_cast<long>(stem), [](char c) { return c >= 'a' && c <= 'z'; });
  if (!small)
    for (char& c : ending) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return name.substr(0, stem) + ending;
}

// For /r/A.png this is /r/.A.png.origin, in the same folder as the recovery file.
std::string notePath(const std::string& path) {
  const size_t slash = path.rfind('/');
  return path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".origin";
}

// Resolves only the folder, so the file itself need not exist, and a link keeps its own name. A
// folder that can't be resolved leaves the name as it was given.
std::string absolutePath(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  const size_t slash = name.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : name.substr(0, slash);
  char resolved[PATH_MAX];
  if (!::realpath(folder.c_str(), resolved)) return name;
  return std::string(resolved) + "/" + name.substr(slash + 1);
}

// The origin as the program is to name it: its plain name when it lies in
// the current directory.
std::string originName(const std::string& absolute) {
  // getcwd gives a path without links, as realpath does for the folder in absolutePath, so the two
  // can be compared as text.
  char here[PATH_MAX];
  const size_t slash = absolute.rfind('/');
  if (slash != std::string::npos && ::getcwd(here, sizeof here) && absolute.substr(0, slash) == here)
    return absolute.substr(slash + 1);
  return absolute;
}

// The key must start a line and be followed by a space; a missing one reads as 0. strtoull wraps a
// minus sign and the cast undoes it, so the size -1 of an unreadable file comes back as -1, and a
// hash with its top bit set keeps all its bits.
long long field(const std::string& text, const std::string& key, bool hex = false) {
  const size_t at = text.find("\n" + key + " ");
  if (at == std::string::npos) return 0;
  return static_cast<long long>(std::strtoull(text.c_str() + at + key.size() + 2, nullptr, hex ? 16 : 10));
}

// Leaves f as it was when the note can't be read or has no origin line; newestRecoveryFile then
// sees an empty origin and falls back on ownName.
void readNote(RecoveredFile& f) {
  std::vector<uint8_t> bytes;
  if (readWholeFile(notePath(f.path), 8192, bytes)) return;
  // The added newline lets the first line be found by the same search as the others.
  const std::string text = "\n" + std::string(bytes.begin(), bytes.end());
  const size_t at = text.find("\norigin ");
  if (at == std::string::npos) return;
  const size_t end = text.find('\n', at + 1);
  // 8 is the length of the newline, the word origin and its space.
  f.origin = originName(text.substr(at + 8, end == std::string::npos ? std::string::npos : end - at - 8));
  f.originStamp.exists = field(text, "exists") != 0;
  f.originStamp.size = field(text, "size");
  f.originStamp.modifiedNs = field(text, "modified");
  f.originStamp.hash = static_cast<uint64_t>(field(text, "hash", true));
}

std::string plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

void finishRecoveryFile(const RecoveryFile& file, const IoError& written, const std::string& origin,
                        const FileStamp& originStamp) {
  // An empty path means no recovery file was made, so there is nothing to remove or note.
  if (file.path.empty()) return;
  if (written) {
    ::unlink(file.path.c_str());  // the name taken for it
    return;
  }
  // 16 hex digits and the closing null.
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(originStamp.hash));
  // The origin is stored absolute because the program that reads the note may run in another
  // directory.
  const std::string note = "origin " + absolutePath(origin) + "\nexists " + (originStamp.exists ? "1" : "0") +
                           "\nsize " + std::to_string(originStamp.size) + "\nmodified " +
                           std::to_string(originStamp.modifiedNs) + "\nhash " + hash + "\n";
  RecordWriter w;
  IoError e = createRecordFile(notePath(file.path), w);
  if (!e) e = writeRecord(w, std::span(reinterpret_cast<const uint8_t*>(note.data()), note.size()));
  if (!e) e = commitRecordFile(w);
  // Harmless after a commit, which leaves no descriptor and no temporary name behind.
  abandonRecordFile(w);
  // A note that fails is only reported: the recovery file stays and can still be opened.
  if (e) errorLine("the recovery file " + file.path + " will not know where it came from: " + e.text);
}

std::vector<std::string> recoveryFiles(const std::string& extension) {
  const RecoveryFolder folder = recoveryFolder();
  std::vector<std::pair<std::string, std::string>> found;  // key, path
  DIR* dir = folder.path.empty() ? nullptr : ::opendir(folder.path.c_str());
  if (!dir) return {};
  while (const dirent* e = ::readdir(dir)) {
    std::string key;
    const std::string path = folder.path + "/" + e->d_name;
    struct stat st {};
    // An empty one was never written: a program that went down before it could.
    if (!recoveryName(e->d_name, extension, key) || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size == 0)
      continue;
    // The name after the key settles ties between stems of the same second, so the order doesn't
    // depend on readdir's.
    found.emplace_back(key + e->d_name, path);
  }
  ::closedir(dir);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> paths;
  for (auto& f : found) paths.push_back(std::move(f.second));
  return paths;
}

RecoveredFile newestRecoveryFile(const std::string& extension) {
  RecoveredFile f;
  const std::vector<std::string> all = recoveryFiles(extension);
  if (all.empty()) {
    const RecoveryFolder folder = recoveryFolder();
    // The folder's own error comes first, then having no folder, then a folder without matching
    // files.
    f.error = folder.error ? folder.error
              : folder.path.empty()
                  ? IoError{ENOENT, "nothing to recover: no recovery folder (KT_RECOVERY_DIR) in a headless run"}
                  : IoError{ENOENT, "nothing to recover: no recovery files of " + std::string(programName()) + " in " +
                                        folder.path};
    return f;
  }
  f.path = all.front();
  readNote(f);
  if (f.origin.empty()) f.origin = ownName(f.path, extension);
  return f;
}

void removeRecoveryFile(const std::string& path) {
  // A file already gone is no error, and the note goes without a message, since there may be none.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT)
    errorLine("can't remove the recovery file " + path + ": " + std::strerror(errno));
  ::unlink(notePath(path).c_str());
}

void announceRecoveryFiles(const std::string& extension) {
  const size_t n = recoveryFiles(extension).size();
  if (n == 0) return;
  const std::string name = programName();
  errorLine(plural(n, "recovery file", "recovery files") + " in " + recoveryFolder().path + ": " + name +
            " --recover opens the newest, " + name + " --recover=list lists them");
  backend().notice(plural(n, "recuperado", "recuperados") + ": " + name + " --recover");
}

void answerRecoveryList(int argc, char** argv, const char* programName, const std::string& extension) {
  // Plain --recover lacks the equals sign and returns here, as does any other argument; from here
  // on each path ends the program.
  if (argc < 2 || std::strncmp(argv[1], "--recover=", 10) != 0) return;
  if (std::strcmp(argv[1], "--recover=list") != 0) {
    std::fprintf(stderr,
                 "%s: unknown option %s (--recover opens the newest recovery file, --recover=list lists them)\n",
                 programName, argv[1]);
    std::exit(2);
  }
  // The settings are read from the environment before the folder is looked up, and a bad one exits
  // with 2 like an unknown option.
  if (std::string e = parseSettings([](const char* name) { return std::getenv(name); }, mutableSettings());
      !e.empty()) {
    std::fprintf(stderr, "%s: %s\n", programName, e.c_str());
    std::exit(2);
  }
  for (const std::string& path : recoveryFiles(extension)) std::printf("%s\n", path.c_str());
  // Output is buffered, so a full disk may show only at the flush; the status is then 1. An empty
  // list still exits with 0.
  std::exit(std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1);
}

}  // namespace kt
