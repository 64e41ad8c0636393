#include "platform/base/memory.h"

#include <malloc.h>

namespace plat {

namespace {
// A band of a rasterised picture is 512 KB; a glyph, a vertex list or a
// scene's objects are far below this.
constexpr int kLargeBlock = 256 * 1024;
constexpr int kArenas = 2;
}  // namespace

void boundAllocator() {
#if defined(__GLIBC__)
  // A fixed threshold also stops glibc raising it after each large free.
  mallopt(M_MMAP_THRESHOLD, kLargeBlock);
  mallopt(M_ARENA_MAX, kArenas);
#endif
}

void returnFreedMemory() { malloc_trim(0); }

}  // namespace plat
