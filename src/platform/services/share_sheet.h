#pragma once
// The system share sheet: a file, a subject and a text handed to the
// desktop's mail/share opener. Headless runs, and desktops without one,
// record the request and log it instead.
//
//   plat::ShareRequest(engine).addFile(path).setSubject("Hi").setText("Look!").share();
#include <string>
#include <vector>

#include "platform/core/engine.h"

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

  // Opens the sheet with the content (every value its own argument of the
  // opener). Always recorded; true when the opener was started.
  bool open(const SharedContent& content);
  // Everything asked for so far, oldest first.
  const std::vector<SharedContent>& requests() const { return requests_; }

  // The desktop's opener; tests point it at a stand-in.
  const std::string& opener() const { return opener_; }
  void setOpener(std::string program) { opener_ = std::move(program); }

 private:
  Engine& engine_;
  std::string opener_ = "xdg-email";
  std::vector<SharedContent> requests_;
};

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
