#include "paint/picture.h"

#include <string>

#include "paint/drawing_area.h"
#include "paint/history.h"
#include "paint/panels.h"
#include "platform/bgi.h"
#include "platform/platform.h"

namespace paint {

std::string newPictureName(const std::string& beside) {
  const std::string folder = beside.substr(0, beside.rfind('/') + 1);
  for (int n = 1;; ++n) {
    const std::string name = folder + "DIBUJO" + (n < 10 ? "0" : "") + std::to_string(n) + ".PNG";
    if (!kt::fileExists(name)) return name;
  }
}

bool choosePicture(PaintState& s, std::vector<uint8_t>& bitmap) {
  bitmap.clear();
  s.imported = false;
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
  s.imported = !read.missing && !read.exact;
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
  if (kt::IoError e = kt::savePicture(name, s.picture)) {
    kt::errorLine(e.text);
    s.statusText = ("No se pudo grabar " + name).substr(0, kMaxText);
    showStatus(s.statusText);
    kt::beep();
  } else {
    s.pictureName = name;
    s.nameChosenByPaint = false;  // the name is the picture's own now
    s.imported = false;
    markSaved(s.undo);
    s.statusText = ("Dibujo grabado: " + name).substr(0, kMaxText);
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
  if (!error) error = kt::savePicture(file.path, s.picture);
  if (error) {
    kt::errorLine("the unsaved changes of " + s.pictureName + " could not be kept: " + error.text);
  } else {
    kt::errorLine("the unsaved changes of " + s.pictureName + " are kept in " + file.path);
  }
}

}  // namespace paint
