/*
 * Wraps dlopen and dlsym, turning a null result into a failure with a reason.
 */
#include "platform/backends/sdl/shared_library.h"

#include <dlfcn.h>

namespace kt {

void* openSharedLibrary(const char* soname, std::string& error) {
  void* handle = ::dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    error = why ? why : std::string(soname) + ": cannot be loaded";
  }
  return handle;
}

// The loader's old error is cleared first, so the reason read afterwards belongs to this lookup; a
// null library skips the lookup and fails.
bool bindSharedFunction(void* library, const char* name, void*& to, std::string& error) {
  ::dlerror();
  to = library ? ::dlsym(library, name) : nullptr;
  if (to) return true;
  const char* why = ::dlerror();
  error = why ? why : std::string(name) + ": not found";
  return false;
}

}  // namespace kt
