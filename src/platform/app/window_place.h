#pragma once
// Where the window was and how big, kept in the data folder between runs
// ("window.json"), written with the same flush-and-rename as the stored
// settings so a crash never leaves half a file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plat {

struct WindowPlace {
  int x = 0, y = 0;           // top-left corner on the desktop, in window points
  int width = 0, height = 0;  // of the window when not full screen
  bool fullscreen = false;
  // How the window was drawn ("software" or "accelerated") as the game chose
  // it, and what it chose for (the build, the display and its driver, the
  // GPU devices); empty when it has not chosen yet.
  std::string drawing, drawingFor;
};

inline constexpr const char* kWindowPlaceFile = "window.json";

// nullopt when there is none; a broken or impossible record is ignored
// with one log line (the window then opens where it would the first time).
std::optional<WindowPlace> readWindowPlace(const std::filesystem::path& file);
// A display's usable area (without the desktop's panels), in window points.
struct DisplayArea {
  int x = 0, y = 0, width = 0, height = 0;
};
// The place with its size held to the largest of the displays (by area), so
// a record larger than any screen cannot make a window that costs seconds a
// frame; one log line when it shrinks. Unchanged when no display is known.
WindowPlace fitToDisplays(WindowPlace place, const std::vector<DisplayArea>& displays);

// False, with a log line, when it cannot be written.
bool saveWindowPlace(const std::filesystem::path& file, const WindowPlace& place);

}  // namespace plat
