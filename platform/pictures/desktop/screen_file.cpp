// The desktop's screen pictures go where the user keeps files (Print
// Screen's, a key script's snaps), so they are written as a picture save
// is: beside their place and renamed in, so that an earlier file of the name
// stays whole until the new one is in place.
#include <cstring>

#include "platform/pictures/png_writer.h"
#include "platform/platform.h"
#include "platform/process/fault_hook.h"

namespace kt {

bool writeScreenPng(const std::string& path, const uint8_t* pixels, std::string& error) {
  std::string png;
  if (!encodeScreenPng(pixels, png, error)) return false;
  const FaultsPassedOver screenPicture;
  RecordWriter file;
  IoError e = createRecordFile(path, file);
  if (!e) e = writeRecord(file, {reinterpret_cast<const uint8_t*>(png.data()), png.size()});
  if (!e) e = commitRecordFile(file);
  if (e) error = std::strerror(e.code);
  return !e;
}

}  // namespace kt
