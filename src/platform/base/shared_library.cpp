/*
 * Opens a shared library with its symbols resolved at once, so an unresolved function fails here,
 * not when called.
 */
#include "platform/base/shared_library.h"

namespace plat {

void* openSharedLibrary(const char* soname, std::string& why) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* e = dlerror();
    why = "cannot load " + std::string(soname) + (e ? std::string(": ") + e : std::string());
  }
  return library;
}

}  // namespace plat
