#pragma once
// Reading a whole file, the one way every loader reads: only regular files,
// never more than a cap, so a path to a folder, a device or a huge file is a
// clear refusal instead of an empty read or an endless one.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// Scenes, scripts, settings, pictures and sounds are all far below this.
inline constexpr size_t kMaxFileBytes = size_t{32} << 20;

// The file's bytes as they are; nullopt when it is not a regular file, is
// larger than `maxBytes` or cannot be read, with the reason in `why`.
std::optional<std::string> readFile(const std::filesystem::path& file, std::string* why = nullptr,
                                    size_t maxBytes = kMaxFileBytes);

// The first `headBytes` and the last `tailBytes` of a file, with readFile's
// refusals: enough to check a file's header and its end without keeping it
// all. A file no longer than both together is read whole into `head`.
struct FileEnds {
  std::string head, tail;
  bool whole;
};
std::optional<FileEnds> readFileEnds(const std::filesystem::path& file, size_t headBytes, size_t tailBytes,
                                     std::string* why = nullptr, size_t maxBytes = kMaxFileBytes);

// `relative` under `root`, when it is a plain relative path that stays
// inside (no absolute path, no "..", no empty or control characters);
// nullopt otherwise. Names that come from data go through here.
std::optional<std::filesystem::path> pathUnder(const std::filesystem::path& root, std::string_view relative);

// The text with control characters shown as \xNN, for log lines that quote data.
std::string printable(std::string_view text);

}  // namespace plat
