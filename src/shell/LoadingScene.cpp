#include "shell/LoadingScene.h"

#include <cmath>
#include <string>

#include "ads/AdsManager.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"

int32_t LoadingScene::SceneNumber = 0;

PLAT_REGISTER(LoadingScene);

namespace {
// The progress as a whole number, halves rounded away from zero.
std::string wholePercent(float fill) { return std::to_string(static_cast<long>(std::lround(fill * 100.0f))); }
}  // namespace

void LoadingScene::start() {
  LoadingBar->setFillAmount(0);
  barFilled = false;
  LoadingTime = 0.2f;
  interstitialLoaded = false;
}

void LoadingScene::update() {
  const float f = LoadingBar->fillAmount();
  if (f < 1) {
    LoadingBar->setFillAmount(f + LoadingTime * static_cast<float>(engine().deltaTime()));
    // A long frame may jump from below 80 % to full: the request still goes out once.
    if (LoadingBar->fillAmount() * 100 >= 80 && !interstitialLoaded) {
      plat::log::info(".....................Google Interstitial Showed.....................");
      interstitialLoaded = true;
      AdsManager::Instance->ShowInterstitial();
    }
  } else if (!barFilled) {
    // The full bar is seen at the start of the frame after it filled, so the
    // label has shown "100" for one frame before the switch.
    barFilled = true;
    goToNextScene();
  }
  percentageText->setText(wholePercent(LoadingBar->fillAmount()));
}

void LoadingScene::goToNextScene() {
  plat::log::info(".....................Loading The Desired Scene.....................");
  if (SceneNumber == 1) engine().loadScene(kMenuScene);
  else if (SceneNumber == 0) engine().loadScene(kGameplayScene);
}
