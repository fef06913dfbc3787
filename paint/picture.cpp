#include "paint/picture.h"

#include <string>

#include "paint/drawing_area.h"
#include "paint/history.h"
#include "paint/panels.h"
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
  std::vector<uint8_t> bitmap;
  captureArea(s, bitmap);
  if (kt::IoError e = kt::savePicture(s.pictureName, bitmap)) {
    kt::errorLine(e.text);
    s.statusText = ("No se pudo grabar " + s.pictureName).substr(0, kMaxText);
    showStatus(s.statusText);
    kt::beep();
  } else {
    s.nameChosenByPaint = false;  // the name is the picture's own now
    markSaved(s.undo);
    s.statusText = ("Dibujo grabado: " + s.pictureName).substr(0, kMaxText);
    showStatus(s.statusText);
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
  const kt::RecoveryFile file = kt::newRecoveryFile("paint", ".png");
  kt::IoError error = file.error;
  if (!error && file.path.empty()) return;
  if (!error) {
    std::vector<uint8_t> bitmap;
    captureArea(s, bitmap);
    error = kt::savePicture(file.path, bitmap);
  }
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
