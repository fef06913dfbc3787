#include "paint/picture.h"

#include <string>

#include "paint/drawing_area.h"
#include "paint/history.h"
#include "paint/panels.h"
#include "paint/recovered.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

std::string newPictureName() {
  for (int n = 1;; ++n) {
    const std::string name = std::string("DIBUJO") + (n < 10 ? "0" : "") + std::to_string(n) + ".PNG";
    if (!kt::fileExists(name)) return name;
  }
}

bool choosePicture(PaintState& s, std::vector<uint8_t>& bitmap) {
  bitmap.clear();
  if (kt::paramStr(1) == "--recover") return openRecoveredPicture(s, bitmap);
  if (kt::paramCount() < 1) {
    s.pictureName = newPictureName();
    s.nameChosenByPaint = true;
    return true;
  }
  s.pictureName = kt::paramStr(1);
  s.nameChosenByPaint = false;
  const kt::PictureRead read = kt::openPicture(s.pictureName, kAreaWidth, kAreaHeight, bitmap);
  if (read.error) {
    kt::errorLine(read.error.text);
    return false;
  }
  s.pictureStamp = kt::stampFile(s.pictureName);
  return true;
}

// The whole viewport, as the demonstration's drawing and clearing reach it:
// its outer pixels stay the picture's until the tools draw the frame again.
void showPicture(const std::vector<uint8_t>& bitmap) {
  useDrawingArea();
  bgi::PutImage(0, 0, bitmap, bgi::CopyPut);
}

void saveDrawing(PaintState& s) {
  // A name of paint's own must still be new when the picture first goes there.
  if (s.nameChosenByPaint && kt::fileExists(s.pictureName)) s.pictureName = newPictureName();
  // A file that someone else has written since paint read or last wrote it
  // is not replaced: the picture goes to a new name, its own from then on.
  const std::string was = s.pictureName;
  const bool moved = !s.nameChosenByPaint && kt::replacedSince(was, s.pictureStamp);
  if (moved) s.pictureName = newPictureName();
  std::vector<uint8_t> bitmap;
  captureArea(s, bitmap);
  kt::FileStamp written;
  const kt::IoError e = kt::savePicture(s.pictureName, bitmap, &written);
  // What is in place is paint's own, even when the page's storage refused it.
  if (written.exists) s.pictureStamp = written;
  if (e) {
    kt::errorLine(e.text);
    s.statusText = ("No se pudo grabar " + kt::cp437Text(s.pictureName)).substr(0, kMaxText);
    if (moved && !written.exists) s.pictureName = was;
    showStatus(s.statusText);
    kt::beep();
  } else {
    s.nameChosenByPaint = false;  // the name is the picture's own now
    markSaved(s.undo);
    forgetRecoveredPicture(s);
    const std::string shown = kt::cp437Text(s.pictureName);
    s.statusText = (moved ? kt::cp437Text(was) + " cambi\xa2: grabado como " + shown : "Dibujo grabado: " + shown)
                       .substr(0, kMaxText);
    showStatus(s.statusText);
    if (moved) kt::beep();
  }
  s.statusHeld = true;
  showDocument(s);
}

void keepUnsavedPicture(PaintState& s) {
  if (s.pictureKept) return;
  s.pictureKept = true;
  // A stroke still going counts if it changed anything.
  endAction(s);
  if (!unsaved(s.undo)) return;
  const kt::RecoveryFile file = kt::newRecoveryFile(recoveryStem(s.pictureName), ".png");
  kt::IoError error = file.error;
  if (!error && file.path.empty()) return;
  if (!error) {
    std::vector<uint8_t> bitmap;
    captureArea(s, bitmap);
    error = kt::savePicture(file.path, bitmap);
  }
  kt::finishRecoveryFile(file, error, s.pictureName, s.pictureStamp);
  if (error) {
    kt::errorLine("the unsaved changes of " + kt::shownText(s.pictureName) + " could not be kept: " + error.text);
  } else {
    kt::errorLine("the unsaved changes of " + kt::shownText(s.pictureName) + " are kept in " + file.path);
  }
}

bool keepPictureAt(const PaintState& s, const std::string& path) {
  if (!unsaved(s.undo)) return false;
  std::vector<uint8_t> bitmap;
  captureArea(s, bitmap);
  return !kt::savePicture(path, bitmap);
}

}  // namespace paint
