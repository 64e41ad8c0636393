#pragma once
// The loading screen between the menu and the dressing room: fills its bar in
// five seconds, asks for one interstitial at 80 % and then opens the scene
// chosen by SceneNumber.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/ui/ui_graphics.h"

class LoadingScene : public plat::Component {
  PLAT_COMPONENT(LoadingScene)
 public:
  PLAT_FIELD(plat::Ref<plat::Image>, LoadingBar);
  // Bar lengths per second; the first frame sets it, whatever the scene says.
  PLAT_FIELD(float, LoadingTime) = 0;
  PLAT_FIELD(bool, barFilled) = false;
  PLAT_FIELD(plat::Ref<plat::Text>, percentageText);
  PLAT_FIELD(bool, interstitialLoaded) = false;

  // Where the loading screen goes next, for the whole process: 0 the
  // dressing room, 1 the main menu. Written just before "LoadingScene" opens.
  static int32_t SceneNumber;

  static constexpr const char* kMenuScene = "1.0.Main Menue";
  static constexpr const char* kGameplayScene = "2.0.Gameplay";
  static constexpr const char* kSceneName = "LoadingScene";

 protected:
  void start() override;
  void update() override;

 private:
  void goToNextScene();
};
