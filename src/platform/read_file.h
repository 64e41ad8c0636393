#pragma once
// Reading a whole file: scenes, scripts and settings are all small.
#include <filesystem>
#include <optional>
#include <string>

namespace plat {

// The file's bytes as they are; nullopt when it cannot be opened.
std::optional<std::string> readFile(const std::filesystem::path& file);

}  // namespace plat
