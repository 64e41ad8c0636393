#pragma once
// The share screen: captures the dressed-up scene, shows it on a card that
// slides in while a counter climbs like a tally of likes, saves it as a
// JPEG and offers it to the share sheet. Everything starts when its object
// is enabled (the done flow activates the share canvas).
#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/image_codec.h"
#include "platform/ui_graphics.h"

class MinimumDemo : public plat::Component {
  PLAT_COMPONENT(MinimumDemo)
 public:
  plat::Ref<plat::Camera> m_Camera;
  plat::Ref<plat::RawImage> container;
  // Kept out of the picture.
  std::vector<plat::Ref<plat::Object>> ToHideObjs;
  plat::Ref<plat::Text> numbers;
  plat::Ref<plat::Object> shadow;
  // The newest saved picture; empty until one is saved, and again after a
  // capture that could not be written.
  std::string Path;
  plat::Ref<plat::Object> ShareBtn;

  static constexpr const char* kShareSubject = "Dressup Your Pomplet Girl";
  static constexpr const char* kShareLead = "Download Here!";

  plat::Routine co_ScreenShot();
  void TakeScreenshot();
  void Sharing();
  void Reload();
  plat::Routine UpdateScore();
  plat::Routine co_UpdateNumbers();
  plat::Routine co_StopUpdateNumbers(int delay);

  // The text of the share request: the lead glued to the store page.
  std::string shareText() const;

 protected:
  void onEnable() override;

 private:
  void onCaptured(const plat::Picture& picture);
};
