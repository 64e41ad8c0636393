#include "platform/services/clipboard.h"

#include "platform/base/log.h"
#include "platform/services/device.h"

namespace plat {

namespace {
std::vector<std::string> wlCopy(const std::string& mimeType) { return {"wl-copy", "--type", mimeType}; }
std::vector<std::string> xclip(const std::string& mimeType) {
  return {"xclip", "-selection", "clipboard", "-target", mimeType};
}
}  // namespace

std::vector<std::string> Clipboard::toolFor(const Desktop& d, const std::string& mimeType) {
  // XWayland gives a Wayland desktop an X11 clipboard too, shared with its own.
  if (d.wayland && d.has("wl-copy")) return wlCopy(mimeType);
  if (d.x11 && d.has("xclip")) return xclip(mimeType);
  return {};
}

Clipboard::Desktop Clipboard::thisDesktop() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* x11 = std::getenv("DISPLAY");
  return {wayland && *wayland, x11 && *x11, &Device::hasProgram};
}

void Clipboard::copyPicture(const std::filesystem::path& file, const std::string& mimeType, Commands::Done done) {
  Commands& commands = engine_.service<Commands>();
  // A run that starts nothing names one tool, whatever this machine has: its
  // log depends on its inputs alone.
  std::vector<std::string> tool = commands.startsPrograms() ? toolFor(thisDesktop(), mimeType) : xclip(mimeType);
  if (tool.empty()) {
    log::error(std::string("Cannot copy the picture: no clipboard tool (") + kNoTool + ") for this desktop");
    CommandResult missing;
    missing.kind = CommandResult::Kind::Missing;
    missing.program = kNoTool;
    return commands.tell(std::move(missing), std::move(done));
  }
  commands.run(std::move(tool), file, std::move(done));
}

}  // namespace plat
