#include <string>

#include "platform/platform.h"
#include "platform/process/runtime.h"
#include "platform/seam/backend.h"

namespace kt {

namespace {

std::string g_name;
bool g_unsaved = false;

}  // namespace

void forgetDocument() {
  g_name.clear();
  g_unsaved = false;
}

void setDocumentState(std::string_view name, bool unsaved) {
  if (name == g_name && unsaved == g_unsaved) return;
  g_name = name;
  g_unsaved = unsaved;
  backend().documentChanged(g_name, g_unsaved);
}

}  // namespace kt
