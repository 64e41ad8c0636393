/*
 * Chooses the command line that puts data of a given MIME type on the clipboard. thisDesktop()
 * reads the environment into a Desktop, and toolFor() tests that value, trying Wayland before X11.
 */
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
  // A variable that is set but empty counts as no display; the null test must come first.
  return {wayland && *wayland, x11 && *x11, &Device::hasProgram};
}

}  // namespace plat
