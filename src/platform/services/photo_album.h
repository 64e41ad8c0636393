#pragma once
// Captured pictures saved as JPEG files in the data folder, each under a new
// name "Photo_yyyy-MM-dd-HH-mm-ss-fff.jpg" from the local clock. A name equal
// to the one built before gets " 2", " 3" ... before ".jpg", and so does a
// name already taken on disk: a photo never replaces another.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/image_codec.h"

namespace plat {

class PhotoAlbum : public Service {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr int kJpegQuality = 90;

  explicit PhotoAlbum(Engine& engine);

  // Writes the picture and returns its full path; nullopt, with one error
  // line, when it cannot be written. No partial file ever has the final name.
  std::optional<std::filesystem::path> saveJpeg(const Picture& picture);
  // The photos in the folder, newest first (by the time in their names, a
  // counter after the same time being newer).
  std::vector<std::filesystem::path> photos() const;
  // Deletes that one photo; false, with one error line, for a file that is
  // not one of the folder's photos or cannot be removed.
  bool remove(const std::filesystem::path& photo);
  // The folder the photos go to (created on the first save).
  std::filesystem::path folder() const;
  static std::filesystem::path folderFor(const EngineConfig& config);

  // The clock names are made from; tests fix it.
  void setClock(Clock clock) { clock_ = std::move(clock); }

  // "Photo_" and the local time to the millisecond, without counter or ".jpg".
  static std::string stemFor(std::chrono::system_clock::time_point t);

 private:
  // The next name after the previous one built.
  std::string nextName();

  Engine& engine_;
  Clock clock_;
  std::string lastStem_;
  int counter_ = 1;
};

}  // namespace plat
