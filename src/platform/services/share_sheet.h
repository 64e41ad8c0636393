#pragma once
// The system share sheet: a file, a subject and a text. A phone shows its
// own sheet; a desktop has none, so the game presents its own (a presenter
// set here), whose choices include the mail request: every value handed to
// the desktop's mail opener as its own argument. Headless runs, and
// desktops without an opener, record the mail request and log it instead.
//
//   plat::ShareRequest(engine).addFile(path).setSubject("Hi").setText("Look!").share();
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/services/commands.h"

namespace plat {

struct SharedContent {
  std::vector<std::string> files;
  std::string subject;
  std::string text;
  friend bool operator==(const SharedContent&, const SharedContent&) = default;
};

class ShareSheet : public Service {
 public:
  explicit ShareSheet(Engine& engine) : engine_(engine) {}

  using Presenter = std::function<void(const SharedContent&)>;

  // Opens the sheet with the content: the presenter when one is set, else
  // the mail request. Always recorded; true when something was shown or
  // the opener was started.
  bool open(const SharedContent& content);
  // The mail request alone (every value its own argument of the opener);
  // `done` hears how the opener ended. True when it was started.
  bool email(const SharedContent& content, Commands::Done done = {});
  // What stands in for the system's sheet, and who set it: a scene's
  // stand-in that goes clears only its own, not the next scene's.
  void setPresenter(Presenter presenter, const void* owner) {
    presenter_ = std::move(presenter);
    presenterOwner_ = owner;
  }
  void clearPresenter(const void* owner) {
    if (owner == presenterOwner_) setPresenter({}, nullptr);
  }
  bool hasPresenter() const { return static_cast<bool>(presenter_); }
  // Everything asked for so far, oldest first.
  const std::vector<SharedContent>& requests() const { return requests_; }

  // The desktop's opener; tests point it at a stand-in.
  const std::string& opener() const { return opener_; }
  void setOpener(std::string program) { opener_ = std::move(program); }

 private:
  Engine& engine_;
  std::string opener_ = "xdg-email";
  Presenter presenter_;
  const void* presenterOwner_ = nullptr;
  std::vector<SharedContent> requests_;
};

// The content in one line, for the log.
std::string describeShare(const SharedContent& content);

// One request, built up and then shared once.
class ShareRequest {
 public:
  explicit ShareRequest(Engine& engine) : engine_(engine) {}
  // A path that is empty or names no file is left out, with a log line.
  ShareRequest& addFile(const std::string& path);
  ShareRequest& setSubject(std::string subject);
  ShareRequest& setText(std::string text);
  const SharedContent& content() const { return content_; }
  bool share();

 private:
  Engine& engine_;
  SharedContent content_;
};

}  // namespace plat
