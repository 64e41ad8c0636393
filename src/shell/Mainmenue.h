#pragma once
// The main menu: the bouncing title, play, the exit question on the back key,
// the rate and privacy links and the way into the settings panel.
#include "platform/component.h"

class Mainmenue : public plat::Component {
  PLAT_COMPONENT(Mainmenue)
 public:
  // Carries an animation controller that the scene holds disabled.
  plat::Ref<plat::Object> title;
  plat::Ref<plat::Object> exitpannel;
  plat::Ref<plat::Object> settingpannel;
  plat::Ref<plat::Object> settingbutton;

  static constexpr float kTitleScale = 0.7f;
  static constexpr float kTitleSeconds = 2.0f;

  void playnuttoncliked();
  void yesexit();
  void Noexit();
  void rateus();
  void privacypolicy();
  void moregames();

 protected:
  void start() override;
  void update() override;
};
