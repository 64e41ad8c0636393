/*
 * Answers Device's calls from inside a web page. Addresses open in a new tab and vibration goes to
 * the browser, while whatever would need another program is logged or turned down. openFolder()
 * still passes its callback on to Commands, with a NotStarted result.
 */
#include "platform/services/device.h"

#include <emscripten.h>

#include "platform/base/log.h"
#include "platform/services/commands.h"

namespace plat {

namespace {
// A new tab; the page stays the game's.
EM_JS(void, openTab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });
// The browser's vibration call, where it has one; false where not.
EM_JS(int, vibrateFor, (int ms), { return (navigator.vibrate && navigator.vibrate(ms)) ? 1 : 0; });
}  // namespace

Device::Device(Engine& engine) : engine_(engine) {
  vibrator_ = [] { vibrateFor(200); };
}

Device::~Device() = default;

bool Device::hand(const std::string& url) {
  openTab(url.c_str());
  // The outcome of opening the tab is not looked at, so true means only that the address was
  // passed on.
  return true;
}

void Device::openFolder(const std::filesystem::path& folder, std::function<void(const CommandResult&)> done) {
  log::info("A browser cannot show the folder " + folder.string());
  CommandResult result;
  result.kind = CommandResult::Kind::NotStarted;
  result.program = "a file manager";
  engine_.service<Commands>().tell(std::move(result), std::move(done));
}

bool Device::spawn(const std::vector<std::string>& args) {
  if (!args.empty()) log::error("Could not start " + args[0] + ": a browser starts no programs");
  return false;
}

void Device::reap() {}

bool Device::hasProgram(const std::string&) { return false; }

}  // namespace plat
