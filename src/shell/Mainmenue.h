#pragma once
// The main menu: the bouncing title, play, the exit question on the back key
// (once the full-screen cross-promotion is closed), the rate and privacy
// links and the way into the settings panel.
#include "ads/crosspromotion/CrossPromotionManager.h"
#include "platform/core/component.h"

class Mainmenue : public plat::Component {
  PLAT_COMPONENT(Mainmenue)
 public:
  // Carries an animation controller that the scene holds disabled.
  PLAT_FIELD(plat::Ref<plat::Object>, title);
  PLAT_FIELD(plat::Ref<plat::Object>, exitpannel);
  PLAT_FIELD(plat::Ref<plat::Object>, settingpannel);
  PLAT_FIELD(plat::Ref<plat::Object>, settingbutton);
  // Its full-screen picture goes with the back key before the exit question.
  PLAT_FIELD(plat::Ref<CrossPromotionManager>, promotion);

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
