#include <spawn.h>

#include <cerrno>

// A page starts no programs. Commands never asks (Device::hasProgram finds
// none in the browser), but its desktop code links against the call.
extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
