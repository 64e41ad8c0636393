/*
 * Names, saves, lists and deletes photos, with the file name as the only record of when each was
 * taken. saveJpeg encodes first, then asks nextName for names until one is free on disk; nextName
 * builds on stemFor and remembers the last stem and counter between calls. photos() and remove()
 * both recognise a photo through photoName, so a change to the name format must be made in
 * stemFor, nextName and photoName together.
 */
#include "platform/services/photo_album.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "platform/base/log.h"
#include "platform/base/save_file.h"

namespace plat {

namespace {
// Enough for a burst of captures in one millisecond, and for a folder that
// already holds a run of equal names; beyond that something else is wrong.
constexpr int kMaxTries = 1000;

// "Photo_<time>" or "Photo_<time> <n>", with ".jpg": the time and the counter.
std::optional<std::pair<std::string, int>> photoName(const std::string& name) {
  const std::string prefix = "Photo_", ext = ".jpg";
  // The size test demands at least one character between prefix and extension, so "Photo_.jpg" is
  // refused. It also keeps the subtraction in the compare from wrapping below zero.
  if (name.size() <= prefix.size() + ext.size() || name.rfind(prefix, 0) != 0 ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return std::nullopt;
  std::string stem = name.substr(0, name.size() - ext.size());
  // A name without a number counts as 1, which places it just before " 2" of the same time.
  int counter = 1;
  if (const size_t space = stem.rfind(' '); space != std::string::npos) {
    const std::string n = stem.substr(space + 1);
    // Six digits at most keep stoi within int. "Photo_T 12.jpg" yields {"Photo_T", 12}, while
    // "Photo_T x.jpg" is no photo.
    if (n.empty() || n.size() > 6 || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    counter = std::stoi(n);
    stem.resize(space);
  }
  return std::pair{stem, counter};
}
}  // namespace

std::vector<std::filesystem::path> PhotoAlbum::photos() const {
  struct Found {
    std::string stem;
    int counter;
    std::filesystem::path path;
  };
  std::vector<Found> found;
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::absolute(folder(), ec);
  // Errors land in ec instead of throwing, so a folder that does not exist yet gives an empty
  // list.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (auto n = photoName(it->path().filename().string())) found.push_back({n->first, n->second, it->path()});
  }
  // The zero-padded fields of a stem make text order equal time order. The counter is compared as
  // a number, so 10 ranks as newer than 9, which text order would reverse.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return std::tie(a.stem, a.counter, a.path) > std::tie(b.stem, b.counter, b.path);
  });
  std::vector<std::filesystem::path> out;
  out.reserve(found.size());
  for (Found& f : found) out.push_back(std::move(f.path));
  return out;
}

bool PhotoAlbum::remove(const std::filesystem::path& photo) {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::absolute(folder(), ec);
  // symlink_status looks at the link itself, so a link bearing a photo's name is not a regular
  // file and is refused below.
  const auto status = std::filesystem::symlink_status(photo, ec);
  // Tested before the general refusal only so that a vanished photo gets its own message. Paths
  // are compared as written against the absolute folder, so pass the paths that photos() returns;
  // a relative one is refused.
  if (photo.parent_path() == dir && photoName(photo.filename().string()) && !std::filesystem::exists(status)) {
    log::error("Cannot delete the photo " + photo.string() + ": it is gone");
    return false;
  }
  if (photo.parent_path() != dir || !photoName(photo.filename().string()) || !std::filesystem::is_regular_file(status)) {
    log::error("Not deleting " + photo.string() + ": it is not one of the photos in " + dir.string());
    return false;
  }
  if (!std::filesystem::remove(photo, ec)) {
    // remove() returns false with no error code when the file disappeared after the status check,
    // hence the two texts.
    log::error("Cannot delete the photo " + photo.string() + ": " + (ec ? ec.message() : "it is gone"));
    return false;
  }
  log::info("Deleted the photo " + photo.string());
  return true;
}

PhotoAlbum::PhotoAlbum(Engine& engine) : engine_(engine), clock_([] { return std::chrono::system_clock::now(); }) {}

std::filesystem::path PhotoAlbum::folder() const { return folderFor(engine_.config()); }

std::filesystem::path PhotoAlbum::folderFor(const EngineConfig& config) { return config.dataDir; }

std::string PhotoAlbum::stemFor(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(t.time_since_epoch());
  // Floor division, so times before the epoch still get 0..999.
  auto secs = duration_cast<seconds>(ms);
  // duration_cast rounds toward zero: -1 ms becomes 0 s, which is later than the time itself.
  // Stepping back gives -1 s and 999 ms.
  if (secs > ms) secs -= seconds(1);
  const int millis = static_cast<int>((ms - secs).count());
  const std::time_t tt = static_cast<std::time_t>(secs.count());
  std::tm local{};
  localtime_r(&tt, &local);
  char buf[64];
  std::snprintf(buf, sizeof buf, "Photo_%04d-%02d-%02d-%02d-%02d-%02d-%03d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
  return buf;
}

// Only the previous stem is remembered, and only in memory. Three calls in one millisecond end in
// ".jpg", " 2.jpg" and " 3.jpg"; after a restart the counter begins at 1 again, and names found on
// disk push it on.
std::string PhotoAlbum::nextName() {
  const std::string stem = stemFor(clock_());
  if (stem == lastStem_) {
    ++counter_;
  } else {
    lastStem_ = stem;
    counter_ = 1;
  }
  return counter_ == 1 ? stem + ".jpg" : stem + " " + std::to_string(counter_) + ".jpg";
}

std::optional<std::filesystem::path> PhotoAlbum::saveJpeg(const Picture& picture) {
  std::vector<uint8_t> bytes;
  // Encoding comes before any name is built, so a picture that cannot be encoded uses up no
  // counter and creates no folder.
  try {
    bytes = encodeJpeg(picture, kJpegQuality);
  } catch (const CodecError& e) {
    log::error(std::string("Cannot save the photo: ") + e.what());
    return std::nullopt;
  }
  // Absolute, so the path still names the file for a program started elsewhere.
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::absolute(folder(), ec);
  std::filesystem::create_directories(dir, ec);
  // A name taken on disk moves on to the next counter, like an equal one.
  for (int i = 0; i < kMaxTries; ++i) {
    // The clock is read again on each try. If the millisecond has changed since the last one, the
    // new stem starts over without a counter.
    const std::filesystem::path path = dir / nextName();
    std::string why;
    switch (saveNewFile(path, bytes, &why)) {
      case NewFile::Saved: return path;
      case NewFile::Taken: continue;
      case NewFile::Failed:
        log::error("Cannot save the photo " + path.string() + ": " + why);
        return std::nullopt;
    }
  }
  log::error("Cannot save the photo in " + dir.string() + ": every name tried is taken");
  return std::nullopt;
}

}  // namespace plat
