#pragma once
// The main menu: the bouncing title, play, the exit question on the back key
// (which open panels take first, top first: see BackPanel), the rate and
// privacy links and the way into the settings panel.
#include "platform/core/component.h"

class Mainmenue : public plat::Component {
  PLAT_COMPONENT(Mainmenue)
 public:
  // Carries an animation controller that the scene holds disabled.
  PLAT_FIELD(plat::Ref<plat::Object>, title);
  PLAT_FIELD(plat::Ref<plat::Object>, exitpannel);
  PLAT_FIELD(plat::Ref<plat::Object>, settingpannel);
  PLAT_FIELD(plat::Ref<plat::Object>, settingbutton);

  static constexpr float kTitleScale = 0.7f;
  static constexpr float kTitleSeconds = 2.0f;

  PLAT_HANDLER(playnuttoncliked)();
  PLAT_HANDLER(yesexit)();
  PLAT_HANDLER(Noexit)();
  PLAT_HANDLER(rateus)();
  PLAT_HANDLER(privacypolicy)();
  PLAT_HANDLER(moregames)();

 protected:
  void start() override;
  void update() override;
};
