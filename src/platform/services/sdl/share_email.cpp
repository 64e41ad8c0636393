/*
 * Turns shared content into one command line for the mail opener, or reports through done why none
 * was started. Both paths answer through Commands, so the caller gets a result in the same form
 * either way.
 */
#include "platform/base/log.h"
#include "platform/services/device.h"
#include "platform/services/share_sheet.h"

namespace plat {

bool ShareSheet::email(const SharedContent& content, Commands::Done done) {
  Commands& commands = engine_.service<Commands>();
  if (!commands.startsPrograms() || !Device::hasProgram(opener_)) {
    log::info("Share (recorded, no share sheet here): " + describeShare(content));
    CommandResult result;
    // If programs may be started, the only way here is an opener that was not found.
    result.kind = commands.startsPrograms() ? CommandResult::Kind::Missing : CommandResult::Kind::Recorded;
    result.program = opener_;
    commands.tell(std::move(result), std::move(done));
    return false;
  }
  std::vector<std::string> argv{opener_};
  // Empty fields add no option at all, and each file gets its own "--attach".
  if (!content.subject.empty()) argv.insert(argv.end(), {"--subject", content.subject});
  if (!content.text.empty()) argv.insert(argv.end(), {"--body", content.text});
  for (const std::string& f : content.files) argv.insert(argv.end(), {"--attach", f});
  return commands.run(std::move(argv), {}, std::move(done));
}

}  // namespace plat
