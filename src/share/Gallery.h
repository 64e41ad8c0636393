#pragma once
// The saved photos in the main menu: thumbnails, newest first, a page at a
// time (made off the main thread by Thumbnails; a photo that cannot be read
// shows as broken and the rest go on). A thumbnail opens the photo full
// size, which can be shared again (the share card) or deleted after a
// confirmation. Each panel closes by its own close control.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/thumbnails.h"
#include "platform/ui/ui_graphics.h"

class Gallery : public plat::Component {
  PLAT_COMPONENT(Gallery)
 public:
  PLAT_FIELD(plat::Ref<plat::Object>, panel);
  // The page's places, in reading order, and the note over each.
  PLAT_FIELD(std::vector<plat::Ref<plat::RawImage>>, slots);
  PLAT_FIELD(std::vector<plat::Ref<plat::Text>>, notes);
  PLAT_FIELD(plat::Ref<plat::Text>, pageLabel);
  PLAT_FIELD(plat::Ref<plat::Object>, emptyNote);
  PLAT_FIELD(plat::Ref<plat::Object>, previousButton);
  PLAT_FIELD(plat::Ref<plat::Object>, nextButton);
  PLAT_FIELD(plat::Ref<plat::Object>, viewer);
  PLAT_FIELD(plat::Ref<plat::RawImage>, viewerPhoto);
  PLAT_FIELD(plat::Ref<plat::Text>, viewerName);
  PLAT_FIELD(plat::Ref<plat::Object>, confirm);

  PLAT_HANDLER(Open)();
  PLAT_HANDLER(Close)();
  PLAT_HANDLER(NextPage)();
  PLAT_HANDLER(PreviousPage)();
  PLAT_HANDLER(ThumbClicked)(int slot);
  PLAT_HANDLER(CloseViewer)();
  PLAT_HANDLER(ShareShown)();
  PLAT_HANDLER(DeleteShown)();
  PLAT_HANDLER(ConfirmDelete)();
  PLAT_HANDLER(CancelDelete)();

  const std::vector<std::filesystem::path>& photos() const { return photos_; }
  int page() const { return page_; }
  int pageCount() const;
  // The photo open full size; empty when none is.
  const std::filesystem::path& shown() const { return shown_; }

 protected:
  void update() override;

 private:
  int perPage() const { return static_cast<int>(slots.size()); }
  void showPage(int page);
  // Puts each place's thumbnail in as it is made.
  void refreshSlots();

  std::vector<std::filesystem::path> photos_;
  int page_ = 0;
  std::filesystem::path shown_;
  // What each place shows now, so a picture is handed over once.
  struct Shown {
    std::filesystem::path file;
    plat::Thumbnails::State state = plat::Thumbnails::State::Making;
    bool set = false;
  };
  std::vector<Shown> placed_;
};
