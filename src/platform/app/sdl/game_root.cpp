#include "platform/app/game_root.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "platform/base/read_file.h"

#ifndef POMPLET_DATA_FROM_BINARY
#define POMPLET_DATA_FROM_BINARY "../share/pomplet"
#endif

namespace plat {

bool isGameRoot(const std::filesystem::path& folder) {
  std::error_code ec;
  return std::filesystem::is_regular_file(folder / "scenes" / "build_list.txt", ec) &&
         std::filesystem::is_directory(folder / "assets", ec);
}

std::optional<std::filesystem::path> findGameRoot(const char* override, const std::filesystem::path& binaryDir,
                                                  std::string& tried) {
  // An explicit choice is taken as it is: a wrong one should fail loudly,
  // not quietly fall back to some other copy of the game.
  if (override && *override) {
    tried = override;
    return std::filesystem::path(override);
  }
  tried.clear();
  auto candidate = [&](const std::filesystem::path& p) -> std::optional<std::filesystem::path> {
    std::error_code ec;
    // Clean, so log lines and the folder checks name /usr/share/pomplet, not /usr/bin/../share/pomplet.
    std::filesystem::path clean = std::filesystem::weakly_canonical(p, ec);
    if (ec) clean = p.lexically_normal();
    tried += (tried.empty() ? "" : ", ") + clean.string();
    if (isGameRoot(clean)) return clean;
    return std::nullopt;
  };
  if (binaryDir.empty()) return std::nullopt;
  if (auto installed = candidate(binaryDir / POMPLET_DATA_FROM_BINARY)) return installed;
  if (const std::optional<std::string> note = readFile(binaryDir / kSourceTreeNote, nullptr, 4096)) {
    std::string line = note->substr(0, note->find('\n'));
    if (!line.empty() && std::filesystem::path(line).is_absolute())
      if (auto source = candidate(line)) return source;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> gameRoot(std::string& tried) {
  // SDL knows where the running binary is on every system it supports.
  std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), &SDL_free);
  return findGameRoot(std::getenv("POMPLET_ROOT"), base ? std::filesystem::path(base.get()) : std::filesystem::path(),
                      tried);
}

}  // namespace plat
