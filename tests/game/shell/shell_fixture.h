#pragma once
// A small build of marker scenes around the shell's components, so scene
// switches can be watched without the real art.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/YodoAdsProvider.h"
#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "test_support.h"

// Counts the interstitials asked of it and shows nothing. The manager takes
// the first mediation provider on its object, so one placed there in the
// scene stands in for the one it adds.
class CountingAdsProvider : public YodoAdsProvider {
  PLAT_COMPONENT(CountingAdsProvider)
 public:
  int interstitials = 0;
  void Initialize() override {}
  bool ShowInterstitialAd(StringCallback, StringCallback, StringCallback) override {
    ++interstitials;
    return false;
  }
};

namespace testing_support {

// An ads manager that starts advertising at once with a provider counting
// what reaches it.
inline const char* kCountingAdsManager = R"(
[node name="AdsManager"]
[component type="CountingAdsProvider"]
[component type="AdsManager"]
accountName = "GooglePlay"
)";

// A filled bar, its label and the loading component; `extra` goes into the
// component (e.g. a LoadingTime stored in the scene).
inline std::string loadingSceneText(const std::string& extra = "") {
  return std::string(kCountingAdsManager) + R"(
[node name="Canvas"]
[component type="Canvas"]
[node name="Bar" parent="Canvas"]
[component type="RectTransform"]
sizeDelta = (400, 40)
[component type="Image"]
type = "Filled"
fillAmount = 0.5
[node name="Label" parent="Canvas"]
[component type="RectTransform"]
sizeDelta = (200, 60)
[component type="Text"]
text = "50"
[node name="Loader"]
[component type="LoadingScene"]
LoadingBar = node("Canvas/Bar")
percentageText = node("Canvas/Label")
)" + extra + "\n";
}

// Build index 0 "Splash", 1 "1.0.Main Menue"; "LoadingScene" and
// "2.0.Gameplay" by name. Each marker scene holds one object named after it.
class ShellFlowTest : public ::testing::Test {
 protected:
  ShellFlowTest() {
    dir.write("scenes/build_list.txt", "Splash\n1.0.Main Menue\nLoadingScene\n2.0.Gameplay\n");
    dir.write("scenes/Splash.scene", "[node name=\"SplashMarker\"]\n[node name=\"Splash\"]\n[component type=\"SplashQuelby\"]\n");
    dir.write("scenes/1.0.Main Menue.scene", "[node name=\"MenuMarker\"]\n");
    dir.write("scenes/2.0.Gameplay.scene", "[node name=\"GameplayMarker\"]\n");
    dir.write("scenes/LoadingScene.scene", loadingSceneText());
    engine = std::make_unique<plat::Engine>(configIn(dir));
    engine->onSceneLoaded([this](const std::string& name) { loads.push_back({engine->time(), name}); });
  }

  struct Load {
    double time;
    std::string scene;
  };
  std::vector<std::string> loadedScenes() const {
    std::vector<std::string> names;
    for (const Load& l : loads) names.push_back(l.scene);
    return names;
  }

  TempDir dir;
  std::unique_ptr<plat::Engine> engine;
  std::vector<Load> loads;
};

}  // namespace testing_support
