#include "paint/picture.h"

#include <string>

#include "paint/cursor.h"
#include "paint/drawing_area.h"
#include "paint/history.h"
#include "paint/name_entry.h"
#include "paint/panels.h"
#include "paint/recovered.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

namespace {

// A picture read as paint FILE reads it, or why not: in English for
// standard error, in a few Spanish words for the status line.
struct Opening {
  bool ok = false;
  bool missing = false;  // no file of that name: a new picture
  bool exact = false;    // one paint keeps as it is
  std::string error;
  std::string reason;
};

Opening openNamed(const std::string& name, std::vector<uint8_t>& bitmap) {
  using Trouble = kt::PictureRead::Trouble;
  Opening o;
  const kt::PictureRead read = kt::openPicture(name, kAreaWidth, kAreaHeight, bitmap);
  o.missing = read.missing;
  o.exact = read.exact;
  if (read.error) {
    o.error = read.error.text;
    switch (read.trouble) {
      case Trouble::kNotPng: o.reason = "no es un dibujo PNG"; break;
      case Trouble::kDamaged:
        o.reason =
            "est\xa0 da\xa4"
            "ado";
        break;
      case Trouble::kTooLarge: o.reason = "es demasiado grande"; break;
      default: o.reason = "no se puede leer"; break;
    }
    return o;
  }
  // A picture whose saves would all fail is refused now.
  if (kt::IoError e = kt::checkFolderOf(name)) {
    o.error = e.text;
    o.reason = e.code == ENOENT ? "su carpeta no existe" : "no se puede escribir en su carpeta";
    return o;
  }
  o.ok = true;
  return o;
}

void say(PaintState& s, const std::string& text) {
  s.statusText = text.substr(0, kMaxText);
  showStatus(s.statusText);
  s.statusHeld = true;
}

// The picture written to name, which is its name from then on; the status
// line says how that went. True when it was saved.
bool saveTo(PaintState& s, const std::string& name) {
  kt::FileStamp written;
  const kt::IoError e = kt::savePicture(name, s.picture, &written);
  if (e) {
    // What is in place is paint's own, even when the page's storage refused it.
    if (written.exists && name == s.pictureName) s.pictureStamp = written;
    kt::errorLine(e.text);
    say(s, "No se pudo grabar " + kt::nameOnScreen(name));
    kt::beep();
  } else {
    s.pictureName = name;
    s.pictureStamp = written;
    s.nameChosenByPaint = false;  // the name is the picture's own now
    s.imported = false;
    markSaved(s.undo);
    forgetRecoveredPicture(s);
    say(s, "Dibujo grabado: " + kt::nameOnScreen(name));
  }
  showDocument(s);
  return !e;
}

// The picture in a new recovery file; its path ("" when there is no
// recovery folder headless), or why it could not be written.
kt::IoError keepInRecovery(const PaintState& s, std::string& path) {
  const kt::RecoveryFile file = kt::newRecoveryFile(recoveryStem(s.pictureName), kRecoveryExtension);
  path = file.path;
  kt::IoError error = file.error;
  if (!error && file.path.empty()) return error;
  if (!error) error = kt::savePicture(file.path, s.picture);
  kt::finishRecoveryFile(file, error, s.pictureName, s.pictureStamp);
  if (error)
    kt::errorLine("the unsaved changes of " + kt::shownText(s.pictureName) + " could not be kept: " + error.text);
  else kt::errorLine("the unsaved changes of " + kt::shownText(s.pictureName) + " are kept in " + file.path);
  return error;
}

// A name without an extension gets .PNG.
std::string withExtension(const std::string& name) {
  const std::string base = name.substr(name.rfind('/') + 1);
  return base.find('.') == std::string::npos ? name + ".PNG" : name;
}

}  // namespace

std::string newPictureName(const std::string& beside) {
  const std::string folder = beside.substr(0, beside.rfind('/') + 1);
  for (int n = 1;; ++n) {
    const std::string name = folder + "DIBUJO" + (n < 10 ? "0" : "") + std::to_string(n) + ".PNG";
    if (!kt::fileExists(name)) return name;
  }
}

bool choosePicture(PaintState& s, std::vector<uint8_t>& bitmap) {
  bitmap.clear();
  if (kt::paramStr(1) == "--recover") return openRecoveredPicture(s, bitmap);
  s.imported = false;
  const std::string given = kt::paramCount() < 1 ? "" : kt::paramStr(1);
  // No name, or a folder's: a new picture of paint's own name. Without a
  // name it goes to the current folder, whatever that allows, as it always has.
  s.nameChosenByPaint = given.empty() || given.back() == '/';
  s.pictureName = s.nameChosenByPaint ? newPictureName(given) : given;
  if (given.empty()) return true;
  const Opening o = openNamed(s.pictureName, bitmap);
  if (!o.ok) {
    kt::errorLine(o.error);
    return false;
  }
  s.imported = !o.missing && !o.exact;
  if (!o.missing) s.pictureStamp = kt::stampFile(s.pictureName);
  return true;
}

// The whole viewport, as the demonstration's drawing and clearing reach it:
// its outer pixels stay the picture's until the tools draw the frame again.
void showPicture(const PaintState& s) {
  useDrawingArea();
  bgi::PutImage(0, 0, s.picture, bgi::CopyPut);
}

void saveDrawing(PaintState& s) {
  // A name of paint's own must still be new when the picture first goes
  // there; an imported picture goes to one beside the file it came from.
  std::string name = s.pictureName;
  if (s.imported || (s.nameChosenByPaint && kt::fileExists(name))) name = newPictureName(s.pictureName);
  // A file that someone else has written since paint read or last wrote it
  // is not replaced: the picture goes to a new name beside it.
  const std::string was = s.pictureName;
  const bool moved = name == was && !s.nameChosenByPaint && kt::replacedSince(name, s.pictureStamp);
  if (moved) name = newPictureName(was);
  if (saveTo(s, name) && moved) {
    say(s, kt::nameOnScreen(was) + " cambi\xa2: grabado como " + kt::nameOnScreen(name));
    kt::beep();
  }
}

void openDrawing(PaintState& s) {
  std::string name;
  // Given up: the menu line comes back.
  if (!typeName(s, "Abrir dibujo: ", name) || name.empty()) return;
  std::vector<uint8_t> bitmap;
  Opening o = openNamed(name, bitmap);
  if (o.ok && o.missing) {
    o.ok = false;
    o.error = kt::shownText(name) + ": No such file or directory";
    o.reason = "no existe";
  }
  std::string kept;
  if (o.ok && unsaved(s.undo) && keepInRecovery(s, kept)) {
    o.ok = false;
    o.reason = "los cambios sin grabar no se pudieron guardar";
  } else if (!o.ok) {
    kt::errorLine(o.error);
  }
  if (!o.ok) {
    say(s, "No se pudo abrir " + kt::nameOnScreen(name) + ": " + o.reason);
    return kt::beep();
  }
  s.pictureName = name;
  s.pictureStamp = kt::stampFile(name);
  s.recoveredFrom.clear();  // it stays in its folder: only opened
  s.nameChosenByPaint = false;
  s.imported = !o.exact;
  startPicture(s, bitmap);
  forgetSteps(s.undo);
  showPicture(s);
  s.pixelUnderCursor = static_cast<uint8_t>(bgi::GetPixel(s.cursorX, s.cursorY));
  if (!s.cursorFirstStep) showCursorAt(s, s.cursorX, s.cursorY);
  say(s, kept.empty() ? "Dibujo abierto: " + kt::nameOnScreen(name)
                      : "Cambios sin grabar guardados en " + kt::nameOnScreen(kept));
  showDocument(s);
}

void saveDrawingAs(PaintState& s) {
  std::string name = s.pictureName;
  if (!typeName(s, "Grabar como: ", name) || name.empty()) return;
  if (name.back() == '/') {
    say(s, "Falta el nombre del dibujo");
    return kt::beep();
  }
  name = withExtension(name);
  // Another picture's file is replaced only when the user says so.
  const bool own =
      name == s.pictureName && !s.imported && !s.nameChosenByPaint && !kt::replacedSince(name, s.pictureStamp);
  if (!own && kt::fileExists(name) && !askYes(s, kt::nameOnScreen(name) + " ya existe. \xa8Reemplazarlo? (S/N)"))
    return say(s, "No se grab\xa2 " + kt::nameOnScreen(name));
  saveTo(s, name);
}

void keepUnsavedPicture(PaintState& s) {
  if (s.pictureKept) return;
  s.pictureKept = true;
  // A stroke still going counts if it changed anything.
  endAction(s);
  if (!unsaved(s.undo)) return;
  std::string path;
  keepInRecovery(s, path);
}

bool keepPictureAt(const PaintState& s, const std::string& path) {
  if (!unsaved(s.undo)) return false;
  std::vector<uint8_t> bitmap;
  currentPicture(s, bitmap);
  return !kt::savePicture(path, bitmap);
}

}  // namespace paint
