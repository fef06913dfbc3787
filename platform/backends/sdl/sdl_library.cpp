/*
 * Defines the SDL function pointers and binds them by name, once. The macro keeps the header from
 * redirecting the plain SDL names, which the definitions and decltype below need.
 */
#define KT_SDL_LIBRARY_ITSELF
#include "platform/backends/sdl/sdl_library.h"

#include "platform/backends/sdl/shared_library.h"

namespace kt::sdl {

#define KT_SDL_POINTER(name) decltype(&::name) name = nullptr;
KT_SDL_FUNCTIONS(KT_SDL_POINTER)
#undef KT_SDL_POINTER

bool load(std::string& error) {
  // Set only after every bind succeeded, so a failed load is tried again.
  static bool loaded = false;
  if (loaded) return true;
  void* library = openSharedLibrary("libSDL2-2.0.so.0", error);
  if (!library) return false;
#define KT_SDL_BIND(name) \
  if (!bindSharedFunction(library, #name, name, error)) return false;
  KT_SDL_FUNCTIONS(KT_SDL_BIND)
#undef KT_SDL_BIND
  loaded = true;
  return true;
}

}  // namespace kt::sdl
