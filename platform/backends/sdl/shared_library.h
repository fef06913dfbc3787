// Libraries opened when first needed, by their soname, so that a run that
// never needs one never loads it, nor the libraries behind it.
#pragma once
#include <string>

namespace kt {

// The library's handle (the same one on every call), or nullptr with the
// loader's reason in error.
void* openSharedLibrary(const char* soname, std::string& error);

// Points `to` at the library's function `name`; false, with the reason in
// error, when it has none.
bool bindSharedFunction(void* library, const char* name, void*& to, std::string& error);

template <class F>
bool bindSharedFunction(void* library, const char* name, F*& to, std::string& error) {
  void* address = nullptr;
  const bool bound = bindSharedFunction(library, name, address, error);
  to = reinterpret_cast<F*>(address);
  return bound;
}

}  // namespace kt
