#include "platform/base/log.h"
#include "platform/services/clipboard.h"

namespace plat {

void Clipboard::copyPicture(const std::filesystem::path& file, const std::string& mimeType, Commands::Done done) {
  Commands& commands = engine_.service<Commands>();
  // A run that starts nothing names one tool, whatever this machine has: its
  // log depends on its inputs alone.
  const Desktop anyX11{false, true, [](const std::string&) { return true; }};
  std::vector<std::string> tool = toolFor(commands.startsPrograms() ? thisDesktop() : anyX11, mimeType);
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
