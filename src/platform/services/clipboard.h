#pragma once
// Pictures put on the desktop's clipboard through its packaged command-line
// tools: wl-copy on Wayland, xclip on X11 (the picture is the tool's input,
// so its path is never an argument). A desktop without either is told so.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/commands.h"

namespace plat {

class Clipboard : public Service {
 public:
  // What the desktop says it is, and how to look for a program.
  struct Desktop {
    bool wayland = false;  // WAYLAND_DISPLAY is set
    bool x11 = false;      // DISPLAY is set
    std::function<bool(const std::string&)> has;
  };
  // The tool's arguments for this desktop; empty when none is installed.
  static std::vector<std::string> toolFor(const Desktop& desktop, const std::string& mimeType);
  static Desktop thisDesktop();

  explicit Clipboard(Engine& engine) : engine_(engine) {}
  // Copies the picture file; `done` hears how it went on a later frame.
  void copyPicture(const std::filesystem::path& file, const std::string& mimeType, Commands::Done done);

  // The program named when no tool is there.
  static constexpr const char* kNoTool = "wl-copy or xclip";

 private:
  Engine& engine_;
};

}  // namespace plat
