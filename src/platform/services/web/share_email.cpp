#include <emscripten.h>

#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/services/commands.h"
#include "platform/services/share_sheet.h"

namespace plat {

namespace {
// Downloads the picture, then offers the browser's share sheet where there
// is one that takes files. The sheet's answer comes later and is only logged.
EM_JS(void, shareInPage, (const char* path, const char* name, const char* subject, const char* text), {
  const p = UTF8ToString(path), n = UTF8ToString(name), s = UTF8ToString(subject), t = UTF8ToString(text);
  let files = [];
  if (p) {
    const blob = new Blob([FS.readFile(p)], {type: "image/jpeg"});
    const a = document.createElement("a");
    a.href = URL.createObjectURL(blob);
    a.download = n;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    files = [new File([blob], n, {type: "image/jpeg"})];
  }
  const data = {title: s, text: t};
  if (files.length) data.files = files;
  if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
    navigator.share(data).catch((e) => console.log("Share sheet closed: " + e.name));
  }
});
}  // namespace

// The browser's way of handing a photo on: the file itself, and the share
// sheet where the browser has one.
bool ShareSheet::email(const SharedContent& content, Commands::Done done) {
  log::info("Share (downloaded, and the browser's share sheet where it has one): " + describeShare(content));
  const std::string path = content.files.empty() ? std::string() : content.files.front();
  const std::string name = path.empty() ? std::string() : std::filesystem::path(path).filename().string();
  shareInPage(path.c_str(), name.c_str(), content.subject.c_str(), content.text.c_str());
  CommandResult result;
  result.program = "the browser";
  engine_.service<Commands>().tell(std::move(result), std::move(done));
  return true;
}

}  // namespace plat
