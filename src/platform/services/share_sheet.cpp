/*
 * Collects a file list, subject and text in a ShareRequest and passes them to the ShareSheet
 * service. The sheet records the request first, then shows it through the presenter or, without
 * one, falls back to email().
 */
#include "platform/services/share_sheet.h"

#include <filesystem>

#include "platform/base/log.h"

namespace plat {

std::string describeShare(const SharedContent& c) {
  std::string s = "subject \"" + c.subject + "\", text \"" + c.text + "\"";
  for (const std::string& f : c.files) s += ", file " + f;
  return s;
}

bool ShareSheet::open(const SharedContent& content) {
  requests_.push_back(content);
  // The presenter's path logs the content below; email() does its own logging when it starts
  // nothing.
  if (!presenter_) return email(content);
  log::info("Share: " + describeShare(content));
  presenter_(content);
  return true;
}

ShareRequest& ShareRequest::addFile(const std::string& path) {
  std::error_code ec;
  if (path.empty()) {
    // An empty path is an ordinary case and logged as information, while a path naming no regular
    // file is an error. Neither stops the share.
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
