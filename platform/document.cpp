#include <string>

#include "platform/platform.h"
#include "platform/process/runtime.h"
#include "platform/raster/raster.h"
#include "platform/seam/backend.h"

namespace kt {

namespace {

std::string g_name;
bool g_unsaved = false;
KeepWorkAction g_keepWork = nullptr;

}  // namespace

void forgetDocument() {
  g_name.clear();
  g_unsaved = false;
  g_keepWork = nullptr;
}

void setDocumentState(std::string_view name, bool unsaved) {
  if (name == g_name && unsaved == g_unsaved) return;
  g_name = name;
  g_unsaved = unsaved;
  backend().documentChanged(g_name, g_unsaved);
}

void setKeepWorkAction(KeepWorkAction action) { g_keepWork = action; }

// The action may be asked while the program is between two drawing calls of
// its own: the viewport it reads the picture through is the program's again after.
bool keepWork(const std::string& path) {
  if (!g_keepWork) return false;
  const raster::Viewport view = screen().view;
  const bool kept = g_keepWork(path);
  screen().view = view;
  return kept;
}

}  // namespace kt
