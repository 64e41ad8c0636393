#pragma once
// Crash-safe file writes.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// Writes a temporary file beside `path`, flushes it to disk and renames it
// over `path`, so a crash leaves the old file or the new one, never half.
// The temporary file has a name of its own, made exclusively (never through
// a link), so two processes saving at once cannot write into each other's.
// False with the failed step in `why` when it could not be saved.
bool saveFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* why = nullptr);
bool saveFile(const std::filesystem::path& path, std::string_view bytes, std::string* why = nullptr);

// Like saveFile, but never replaces a file: Taken when `path` exists.
enum class NewFile { Saved, Taken, Failed };
NewFile saveNewFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string* why = nullptr);

// A save killed midway leaves its temporary file ("<name>.tmp-XXXXXX").
// Removes those in `folder` (not below it) last written more than `age`
// ago, so another instance saving right now keeps its own; only regular
// files, never through a link. Returns how many went, said in one log line.
inline constexpr std::chrono::seconds kStaleTemporaryAge{60};
int removeStaleTemporaries(const std::filesystem::path& folder, std::chrono::seconds age = kStaleTemporaryAge);

}  // namespace plat
