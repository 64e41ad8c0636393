#include "platform/base/log.h"
#include "platform/services/clipboard.h"

namespace plat {

// A page may put only PNG pictures on the clipboard, and only while the
// player's touch is being handled, which the game's frame is not: the
// picture is offered through Share instead.
void Clipboard::copyPicture(const std::filesystem::path& file, const std::string&, Commands::Done done) {
  log::info("Copy: a page cannot put " + file.filename().string() + " on the clipboard; Share downloads it");
  CommandResult result;
  result.kind = CommandResult::Kind::NotStarted;
  result.program = "the browser's clipboard";
  engine_.service<Commands>().tell(std::move(result), std::move(done));
}

}  // namespace plat
