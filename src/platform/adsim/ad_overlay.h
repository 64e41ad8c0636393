#pragma once
// What the simulated ad network puts on screen: banner strips at their edges
// and the full-screen advertisement above every scene. Both are ordinary
// objects under one surviving root, "AdLayer", whose canvas sorts above any
// scene's; the full-screen one shields the game from presses. Controls:
//   "AdCloseButton"  closes the ad (a rewarded one once its reward is earned)
//   "AdSkipButton"   closes a rewarded ad before its reward
//   "AdBanner"       a banner strip; a press on it stays there
//   "AdPrivacyAgree" agrees to the SDK's privacy dialog; "AdPrivacyPolicyLink"
//                    and "AdUserAgreementLink" open its two addresses
#include <functional>
#include <string>
#include <vector>

#include "platform/adsim/ad_sdk.h"
#include "platform/base/handle.h"
#include "platform/ui/ui_controls.h"

namespace plat {

class Image;
class Text;

// A control of the ad network's own: a press released over it runs its
// action (none: the press just stays on it). Made by the overlay, never by
// a scene.
class AdControl : public UiControl {
  PLAT_COMPONENT(AdControl, UiControl)
 public:
  void setAction(std::function<void()> action) { action_ = std::move(action); }

 protected:
  void clicked() override {
    if (action_) action_();
  }

 private:
  std::function<void()> action_;
};

class AdOverlay {
 public:
  // The canvas order of the layer: above every scene's canvases.
  static constexpr int kSortOrder = 30000;

  // What the controls do.
  struct Actions {
    std::function<void()> closeAd;
    std::function<void()> agreePrivacy;
    std::function<void(const std::string&)> openAddress;
  };

  AdOverlay(Engine& engine, Actions actions);
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;
  ~AdOverlay();

  // The object is one of the overlay's own.
  bool owns(const Object& obj) const;

  // Brings the objects in line with what the network shows.
  // `privacy` is the build configuration while the privacy dialog is up.
  void sync(const AdScreen& screen, const std::vector<AdRect>& banners, const AdBuildConfig* privacy);

 private:
  Object& layer();
  Object& bannerHolder();
  void buildScreen(const AdScreen& screen);
  void updateScreen(const AdScreen& screen);
  void syncBanners(const std::vector<AdRect>& banners);
  void buildPrivacy(const AdBuildConfig& config);

  Engine& engine_;
  Actions actions_;
  Ref<Object> layer_;
  Ref<Object> bannerHolder_;
  Ref<Object> screen_;
  AdFormat shownFormat_ = AdFormat::Interstitial;
  Ref<Object> close_, skip_, countdown_;
  Ref<Image> ring_;
  Ref<Text> seconds_, note_;
  int shownSeconds_ = -1;
  bool shownReward_ = false;
  std::vector<Ref<Object>> banners_;
  std::vector<AdRect> bannerRects_;
  Ref<Object> privacy_;
};

}  // namespace plat
