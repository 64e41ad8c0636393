#pragma once
// Where the game's scenes/ and assets/ are. An installed game keeps them
// beside its binary in the installed layout (bin/pomplet and
// share/pomplet/), so a moved install still finds its own; a binary in the
// build tree has a note beside it naming the source tree it was built from.
#include <filesystem>
#include <optional>
#include <string>

namespace plat {

// The note a build-tree binary has beside it: one line, the source tree.
inline constexpr const char* kSourceTreeNote = "pomplet-source-tree";

// A folder that holds scenes/build_list.txt and assets/.
bool isGameRoot(const std::filesystem::path& folder);

// The first of: `override` (from $POMPLET_ROOT) as it is; the installed
// layout relative to `binaryDir`; the folder the source-tree note names.
// nullopt when none holds the game, with what was tried in `tried`.
std::optional<std::filesystem::path> findGameRoot(const char* override, const std::filesystem::path& binaryDir,
                                                  std::string& tried);

// findGameRoot for the running binary and $POMPLET_ROOT.
std::optional<std::filesystem::path> gameRoot(std::string& tried);

}  // namespace plat
