/*
 * Opens the newest recovery copy under its picture's name and remembers the copy's path in
 * s.recoveredFrom, which forgetRecoveredPicture later uses to remove it.
 */
#include "paint/recovered.h"

#include "paint/drawing_area.h"
#include "platform/platform.h"

namespace paint {

std::string recoveryStem(const std::string& pictureName) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  std::string stem = pictureName.substr(pictureName.rfind('/') + 1);
  if (const size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  return stem;
}

bool openRecoveredPicture(PaintState& s, std::vector<uint8_t>& bitmap) {
  const kt::RecoveredFile r = kt::newestRecoveryFile(kRecoveryExtension);
  if (r.error) {
    kt::errorLine(r.error.text);
    return false;
  }
  const kt::PictureRead read = kt::openPicture(r.path, kAreaWidth, kAreaHeight, bitmap);
  if (read.missing || read.error) {
    kt::errorLine(read.error ? read.error.text : r.path + ": gone");
    return false;
  }
  // The record changes only once the read has succeeded, so a failure leaves it as it was.
  s.recoveredFrom = r.path;
  s.pictureName = r.origin;
  s.pictureStamp = r.originStamp;  // so that the first save sees whether it is still the picture it came from
  s.nameChosenByPaint = false;
  s.imported = false;  // paint's own form
  return true;
}

void forgetRecoveredPicture(PaintState& s) {
  if (s.recoveredFrom.empty()) return;
  kt::removeRecoveryFile(s.recoveredFrom);
  s.recoveredFrom.clear();
}

}  // namespace paint
