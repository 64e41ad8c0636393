/*
 * Copies the album's photo list when the panel opens and lays it over a fixed set of slots, where
 * place i shows photo page_ * slots.size() + i. showPage settles the page and wipes placed_;
 * refreshSlots, called there and by update while the panel is active, fills in thumbnails as their
 * state changes. A click puts the photo's path in shown_, which sharing and deleting act on until
 * the viewer closes. The list is read again only on Open and after a confirmed delete.
 */
#include "share/Gallery.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/media/picture_file.h"
#include "platform/services/photo_album.h"
#include "platform/services/share_sheet.h"
#include "share/MinimumDemo.h"

PLAT_REGISTER(Gallery);

namespace {
// What stands in a place with no picture: the panel's paper shows through.
const plat::Picture kBlank{1, 1, {0xf3, 0xe6, 0xee}};
}  // namespace

int Gallery::pageCount() const {
  const int n = static_cast<int>(photos_.size());
  // Rounds up: 7 photos in 6 slots give (7 + 5) / 6 = 2 pages. The result is at least 1, so the
  // clamp in showPage keeps a valid range even with no photos.
  return perPage() > 0 ? std::max(1, (n + perPage() - 1) / perPage()) : 1;
}

void Gallery::Open() {
  photos_ = engine().service<plat::PhotoAlbum>().photos();
  plat::log::info("Gallery: " + std::to_string(photos_.size()) + " photos");
  viewer->setActive(false);
  confirm->setActive(false);
  shown_.clear();
  panel->setActive(true);
  showPage(0);
}

void Gallery::Close() {
  viewer->setActive(false);
  panel->setActive(false);
  shown_.clear();
}

void Gallery::NextPage() { showPage(page_ + 1); }
void Gallery::PreviousPage() { showPage(page_ - 1); }

void Gallery::showPage(int page) {
  page_ = std::clamp(page, 0, pageCount() - 1);
  // Unset records make refreshSlots hand over every picture on the new page, and there must be one
  // for each slot because it indexes placed_ by slot.
  placed_.assign(slots.size(), Shown{});
  emptyNote->setActive(photos_.empty());
  previousButton->setActive(page_ > 0);
  nextButton->setActive(page_ + 1 < pageCount());
  pageLabel->setText(photos_.empty() ? "" : std::to_string(page_ + 1) + " / " + std::to_string(pageCount()));
  refreshSlots();
}

void Gallery::refreshSlots() {
  plat::Thumbnails& thumbs = engine().service<plat::Thumbnails>();
  for (size_t i = 0; i < slots.size(); ++i) {
    const size_t at = static_cast<size_t>(page_) * slots.size() + i;
    plat::RawImage& slot = *slots[i];
    Shown& was = placed_[i];
    if (at >= photos_.size()) {
      if (slot.object().activeSelf()) slot.object().setActive(false);
      continue;
    }
    if (!slot.object().activeSelf()) slot.object().setActive(true);
    const plat::Thumbnails::Thumb& t = thumbs.get(photos_[at]);
    // The state is compared as well as the file, so a slot is redrawn when its thumbnail goes from
    // Making to Ready or Broken.
    if (was.set && was.file == photos_[at] && was.state == t.state) continue;
    was = {photos_[at], t.state, true};
    slot.setPicture(t.state == plat::Thumbnails::State::Ready ? t.picture : kBlank);
    if (i < notes.size())
      notes[i]->setText(t.state == plat::Thumbnails::State::Broken   ? "Cannot be read"
                        : t.state == plat::Thumbnails::State::Making ? "..."
                                                                     : "");
  }
}

void Gallery::update() {
  if (panel->activeSelf()) refreshSlots();
}

void Gallery::ThumbClicked(int slot) {
  const long at = static_cast<long>(page_) * perPage() + slot;
  // The slot is checked apart from the index: on page_ 1 with 6 slots, slot -1 would give 5, a
  // real photo of the page before.
  if (slot < 0 || slot >= perPage() || at >= static_cast<long>(photos_.size())) {
    plat::log::error("Gallery.ThumbClicked(" + std::to_string(slot) + "): no photo there");
    return;
  }
  shown_ = photos_[static_cast<size_t>(at)];
  std::string why;
  const std::optional<plat::Picture> p = plat::readPictureFile(shown_, &why);
  if (!p) plat::log::error("Cannot show the photo " + shown_.string() + ": " + why);
  viewerPhoto->setPicture(p ? *p : kBlank);
  viewerName->setText(p ? shown_.filename().string() : shown_.filename().string() + ": cannot be read");
  confirm->setActive(false);
  viewer->setActive(true);
}

void Gallery::CloseViewer() {
  viewer->setActive(false);
  confirm->setActive(false);
  shown_.clear();
}

void Gallery::ShareShown() {
  if (shown_.empty()) return;
  plat::ShareRequest(engine())
      .addFile(shown_.string())
      .setSubject(MinimumDemo::kShareSubject)
      .setText(MinimumDemo::shareTextOf(engine()))
      .share();
}

void Gallery::DeleteShown() {
  if (!shown_.empty()) confirm->setActive(true);
}

void Gallery::CancelDelete() { confirm->setActive(false); }

void Gallery::ConfirmDelete() {
  confirm->setActive(false);
  if (shown_.empty()) return;
  plat::PhotoAlbum& album = engine().service<plat::PhotoAlbum>();
  // This must come before CloseViewer, which empties shown_. The thumbnail is dropped only if the
  // file was removed.
  if (album.remove(shown_)) engine().service<plat::Thumbnails>().forget(shown_);
  // Read again: a photo gone meanwhile goes from the pages too.
  photos_ = album.photos();
  CloseViewer();
  // The clamp handles a page that has vanished: deleting the seventh photo at 6 a page moves from
  // page_ 1 to 0.
  showPage(page_);
}
