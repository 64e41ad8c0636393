/*
 * Reads, checks and writes the record of the window's position, size and drawing choice as JSON.
 * Reading goes by the field ranges in the description and gives a filled record or nothing;
 * fitToDisplays cuts the size further, to the screens present, which fixed ranges cannot know.
 * Writing builds its JSON by hand, so a new field must be added both there and in the description.
 */
#include "platform/app/window_place.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/log.h"
#include "platform/base/read_file.h"
#include "platform/base/save_file.h"
#include "platform/core/json_record.h"

namespace plat {

// Room for any desktop of several screens; beyond it the record is nonsense.
constexpr int kFarthest = 1 << 16;
constexpr int kLargest = 1 << 14;
constexpr int kSmallest = 40;

template <>
struct RecordDescription<WindowPlace> {
  template <class B>
  static void describe(B& b) {
    b.field("x", &WindowPlace::x, -kFarthest, kFarthest)
        .field("y", &WindowPlace::y, -kFarthest, kFarthest)
        .field("width", &WindowPlace::width, kSmallest, kLargest)
        .field("height", &WindowPlace::height, kSmallest, kLargest)
        .field("fullscreen", &WindowPlace::fullscreen)
        .field("drawing", &WindowPlace::drawing)
        .field("drawingFor", &WindowPlace::drawingFor);
  }
};

std::optional<WindowPlace> readWindowPlace(const std::filesystem::path& file) {
  std::error_code ec;
  // symlink_status looks at the name itself, so a dangling link goes on to readFile and is logged,
  // while a missing file gives nothing silently.
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return std::nullopt;
  std::string why;
  const std::optional<std::string> text = readFile(file, &why, 4096);
  WindowPlace place;
  try {
    // An unreadable file joins the malformed ones in the catch below, with the same log line.
    if (!text) throw JsonError(why);
    fillFromJson(*text, place);
  } catch (const JsonError& e) {
    log::error("Window place " + file.string() + " ignored (" + e.what() + ")");
    return std::nullopt;
  }
  return place;
}

WindowPlace fitToDisplays(WindowPlace place, const std::vector<DisplayArea>& displays) {
  // Widened before multiplying, so large sides cannot overflow int.
  const auto area = [](const DisplayArea& d) { return int64_t(d.width) * d.height; };
  const auto largest =
      std::max_element(displays.begin(), displays.end(), [&](const auto& a, const auto& b) { return area(a) < area(b); });
  if (largest == displays.end() || largest->width <= 0 || largest->height <= 0) return place;
  // Each side is capped by itself: 3000x500 on a 1920x1080 display becomes 1920x500, with x and y
  // kept.
  const int w = std::min(place.width, largest->width), h = std::min(place.height, largest->height);
  if (w == place.width && h == place.height) return place;
  log::info("Stored window size " + std::to_string(place.width) + "x" + std::to_string(place.height) +
            " is beyond the largest display; opening at " + std::to_string(w) + "x" + std::to_string(h));
  place.width = w;
  place.height = h;
  return place;
}

bool saveWindowPlace(const std::filesystem::path& file, const WindowPlace& p) {
  nlohmann::json j = {{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}, {"fullscreen", p.fullscreen}};
  // Written as a pair or not at all, since drawingFor only qualifies a choice already made.
  if (!p.drawing.empty()) j.update({{"drawing", p.drawing}, {"drawingFor", p.drawingFor}});
  std::string why;
  if (saveFile(file, j.dump(1) + "\n", &why)) return true;
  log::error("Window place could not be saved to " + file.string() + " (" + why + ")");
  return false;
}

}  // namespace plat
