/*
 * While enabled, acts as the share sheet's presenter: shared content arrives in present, which
 * keeps a copy, loads the first file as the photo and opens the panel. The three choices work
 * later from that copy. Each passes a service a callback made by reporter, which marks the
 * choice's line as working and has report write the outcome there. The callbacks check that the
 * card still exists before using it.
 */
#include "share/ShareCard.h"

#include <cstdlib>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/media/picture_file.h"
#include "platform/services/clipboard.h"
#include "platform/services/device.h"
#include "platform/services/photo_album.h"

PLAT_REGISTER(ShareCard);

namespace {
// The folder as a player knows it: the home folder as "~".
std::string shown(const std::filesystem::path& folder) {
  const std::string s = folder.string();
  const char* home = std::getenv("HOME");
  const std::string h = home ? home : "";
  // The added slash stops a match on half a folder name: with HOME as /home/me, /home/me/Pictures
  // becomes ~/Pictures, but /home/me2/Pictures stays as it is.
  if (!h.empty() && h != "/" && s.rfind(h + "/", 0) == 0) return "~" + s.substr(h.size());
  return s;
}
constexpr const char* kWorking = "...";
}  // namespace

void ShareCard::onEnable() {
  plat::Ref<ShareCard> self(this);
  // The owner passed here is the same pointer that onDisable gives to clearPresenter.
  engine().service<plat::ShareSheet>().setPresenter([self](const plat::SharedContent& content) {
    if (self) self->present(content);
  }, this);
}

void ShareCard::onDisable() { engine().service<plat::ShareSheet>().clearPresenter(this); }

bool ShareCard::showing() const { return panel->activeSelf(); }

std::filesystem::path ShareCard::file() const {
  return content_.files.empty() ? std::filesystem::path() : std::filesystem::path(content_.files.front());
}

void ShareCard::present(const plat::SharedContent& content) {
  content_ = content;
  const std::filesystem::path f = file();
  std::string why;
  std::optional<plat::Picture> picture;
  if (!f.empty()) picture = plat::readPictureFile(f, &why);
  // A white pixel replaces whatever photo an earlier share left on the card.
  photo->setPicture(picture ? *picture : plat::Picture{1, 1, {255, 255, 255}});
  if (picture) {
    saved->setText("Saved in " + shown(f.parent_path()) + " as " + f.filename().string());
  } else if (f.empty()) {
    saved->setText("Not saved: this photo could not be written");
  } else {
    plat::log::error("The share card cannot show " + f.string() + ": " + why);
    saved->setText("Cannot show " + f.filename().string() + ": " + why);
  }
  for (auto* line : {&folderStatus, &copyStatus, &emailStatus}) (*line)->setText("");
  panel->setActive(true);
}

void ShareCard::report(plat::Ref<plat::Text> line, const std::string& worked, const plat::CommandResult& result) {
  if (!line) return;
  std::string said = worked;
  // Tested before success, so a recorded command is told as not started whatever succeeded() says.
  if (result.kind == plat::CommandResult::Kind::Recorded) {
    said = "Not started: " + result.describe();
  } else if (!result.succeeded()) {
    said = "Did not work: " + result.describe();
  }
  plat::log::info("Share card, " + line->object().name() + ": " + said);
  line->setText(std::move(said));
}

plat::Commands::Done ShareCard::reporter(plat::Ref<plat::Text> line, std::string worked) {
  // Written while the service call's arguments are still being built, so even a result that comes
  // at once lands after it and is not overwritten.
  line->setText(kWorking);
  plat::Ref<ShareCard> self(this);
  return [self, line, worked](const plat::CommandResult& r) {
    if (self) self->report(line, worked, r);
  };
}

void ShareCard::OpenPhotoFolder() {
  // Without a saved photo the album's own folder is opened, so this choice still has something to
  // show.
  const std::filesystem::path folder =
      file().empty() ? engine().service<plat::PhotoAlbum>().folder() : file().parent_path();
  engine().service<plat::Device>().openFolder(folder, reporter(folderStatus, "Opened the photos folder"));
}

void ShareCard::CopyPhoto() {
  if (file().empty()) {
    copyStatus->setText("Nothing to copy: the photo was not saved");
    return;
  }
  engine().service<plat::Clipboard>().copyPicture(file(), "image/jpeg",
                                                  reporter(copyStatus, "Copied to the clipboard"));
}

void ShareCard::EmailPhoto() {
  // Hands over the whole content, not just the photo, so it has no check for a missing file.
  engine().service<plat::ShareSheet>().email(content_, reporter(emailStatus, "Opened in the mail program"));
}

void ShareCard::Close() { panel->setActive(false); }
