#include "platform/services/share_sheet.h"

#include <filesystem>

#include "platform/base/log.h"
#include "platform/services/device.h"

namespace plat {

namespace {
std::string describe(const SharedContent& c) {
  std::string s = "subject \"" + c.subject + "\", text \"" + c.text + "\"";
  for (const std::string& f : c.files) s += ", file " + f;
  return s;
}
}  // namespace

bool ShareSheet::open(const SharedContent& content) {
  requests_.push_back(content);
  if (!presenter_) return email(content);
  log::info("Share: " + describe(content));
  presenter_(content);
  return true;
}

bool ShareSheet::email(const SharedContent& content, Commands::Done done) {
  Commands& commands = engine_.service<Commands>();
  if (!commands.startsPrograms() || !Device::hasProgram(opener_)) {
    log::info("Share (recorded, no share sheet here): " + describe(content));
    CommandResult result;
    result.kind = commands.startsPrograms() ? CommandResult::Kind::Missing : CommandResult::Kind::Recorded;
    result.program = opener_;
    commands.tell(std::move(result), std::move(done));
    return false;
  }
  std::vector<std::string> argv{opener_};
  if (!content.subject.empty()) argv.insert(argv.end(), {"--subject", content.subject});
  if (!content.text.empty()) argv.insert(argv.end(), {"--body", content.text});
  for (const std::string& f : content.files) argv.insert(argv.end(), {"--attach", f});
  return commands.run(std::move(argv), {}, std::move(done));
}

ShareRequest& ShareRequest::addFile(const std::string& path) {
  std::error_code ec;
  if (path.empty()) {
    log::info("Share: no file given; sharing without one");
  } else if (!std::filesystem::is_regular_file(path, ec)) {
    log::error("Share: no file at " + path + "; sharing without it");
  } else {
    content_.files.push_back(path);
  }
  return *this;
}

ShareRequest& ShareRequest::setSubject(std::string subject) {
  content_.subject = std::move(subject);
  return *this;
}

ShareRequest& ShareRequest::setText(std::string text) {
  content_.text = std::move(text);
  return *this;
}

bool ShareRequest::share() { return engine_.service<ShareSheet>().open(content_); }

}  // namespace plat
