#include "platform/base/memory.h"

#include <malloc.h>

#include <mutex>
#include <system_error>

#include "platform/base/joining_thread.h"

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

void returnFreedMemory() {
  // Going through the arenas takes milliseconds after a large free: on a
  // thread of its own, not in the frame. One at a time.
  static std::mutex lock;
  static JoiningThread trimming;
  const std::lock_guard<std::mutex> held(lock);
  if (trimming.joinable()) trimming.join();
#if defined(__GLIBC__)
  try {
    trimming = JoiningThread([] { malloc_trim(0); });
  } catch (const std::system_error&) {
    malloc_trim(0);  // no thread to be had
  }
#endif
}

}  // namespace plat
