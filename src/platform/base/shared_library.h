#pragma once
// Libraries the game opens itself at run time instead of linking them, so a
// start does not wait for them. Opened once and never closed: what they made
// may be in use until the process ends.
#include <dlfcn.h>

#include <string>

namespace plat {

// The library, or null with the reason in `why`.
void* openSharedLibrary(const char* soname, std::string& why);

// `out` set to the library's `name`; a missing one is named in `why` (the
// first such, when several are looked up in a row).
template <class F>
bool findSymbol(void* library, const char* soname, const char* name, F& out, std::string& why) {
  out = reinterpret_cast<F>(dlsym(library, name));
  if (!out && why.empty()) why = std::string(soname) + " has no " + name;
  return out != nullptr;
}

}  // namespace plat
