#pragma once
// The desktop's share card, standing in for a phone's share sheet: the
// photo, where it was saved, and three choices that work on a desktop
// (show the photos folder, copy the picture, email it), each telling on the
// card whether it worked. It sits on an object that stays active and shows
// its `panel` when a share asks for it.
#include <filesystem>
#include <string>

#include "platform/core/component.h"
#include "platform/services/commands.h"
#include "platform/services/share_sheet.h"
#include "platform/ui/ui_graphics.h"

class ShareCard : public plat::Component {
  PLAT_COMPONENT(ShareCard)
 public:
  PLAT_FIELD(plat::Ref<plat::Object>, panel);
  PLAT_FIELD(plat::Ref<plat::RawImage>, photo);
  PLAT_FIELD(plat::Ref<plat::Text>, saved);
  PLAT_FIELD(plat::Ref<plat::Text>, folderStatus);
  PLAT_FIELD(plat::Ref<plat::Text>, copyStatus);
  PLAT_FIELD(plat::Ref<plat::Text>, emailStatus);

  PLAT_HANDLER(OpenPhotoFolder)();
  PLAT_HANDLER(CopyPhoto)();
  PLAT_HANDLER(EmailPhoto)();
  PLAT_HANDLER(Close)();

  // Shows the panel for this content (its first file is the photo).
  void present(const plat::SharedContent& content);
  bool showing() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  // The choice's line says `working`, then how the program ended.
  void report(plat::Ref<plat::Text> line, const std::string& worked, const plat::CommandResult& result);
  plat::Commands::Done reporter(plat::Ref<plat::Text> line, std::string worked);
  std::filesystem::path file() const;

  plat::SharedContent content_;
};
