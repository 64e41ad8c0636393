#pragma once
// The share screen: captures the dressed-up scene, shows it on a card that
// slides in while a counter climbs like a tally of likes, saves it as a
// JPEG and offers it to the share sheet. Everything starts when its object
// is enabled (the done flow activates the share canvas).
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/media/image_codec.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_graphics.h"

class MinimumDemo : public plat::Component {
  PLAT_COMPONENT(MinimumDemo)
 public:
  PLAT_FIELD(plat::Ref<plat::Camera>, m_Camera);
  PLAT_FIELD(plat::Ref<plat::RawImage>, container);
  // Kept out of the picture.
  PLAT_FIELD(std::vector<plat::Ref<plat::Object>>, ToHideObjs);
  PLAT_FIELD(plat::Ref<plat::Text>, numbers);
  PLAT_FIELD(plat::Ref<plat::Object>, shadow);
  // The newest saved picture; empty until one is saved, and again after a
  // capture that could not be written.
  PLAT_FIELD(std::string, Path);
  PLAT_FIELD(plat::Ref<plat::Object>, ShareBtn);
  // The photo's size on a screen of the design size (0: the camera's pixel
  // size); larger screens get it larger, smaller ones never smaller.
  PLAT_FIELD_IN(int, photoWidth, 0, 4096) = 0;
  PLAT_FIELD_IN(int, photoHeight, 0, 4096) = 0;
  // Shown for the picture alone (a backdrop wider than the screen).
  PLAT_FIELD(std::vector<plat::Ref<plat::Object>>, PhotoOnlyObjs);

  static constexpr const char* kShareSubject = "Dressup Your Pomplet Girl";
  static constexpr const char* kShareLead = "Download Here!";

  PLAT_ROUTINE(co_ScreenShot)();
  PLAT_HANDLER(TakeScreenshot)();
  PLAT_HANDLER(Sharing)();
  PLAT_HANDLER(Reload)();
  PLAT_ROUTINE(UpdateScore)();
  PLAT_ROUTINE(co_UpdateNumbers)();
  PLAT_ROUTINE(co_StopUpdateNumbers)(int delay);

  // The text of the share request: the lead glued to the store page.
  std::string shareText() const;
  static std::string shareTextOf(plat::Engine& engine);

 protected:
  void onEnable() override;

 private:
  void onCaptured(const plat::Picture& picture);
  // The photo's pixel size on this screen; 0 x 0 for the camera's own.
  std::pair<int, int> photoSize();
};
