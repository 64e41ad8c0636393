#pragma once
// Cross-promotion: the studio's other games instead of network ads. Loads the
// promoted-games data file (from the cache in the data folder, else from its
// address), downloads and caches the pictures of the games that are not
// installed, rotates them in a banner, shows them full screen, and opens the
// game's store page on a tap.
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ads/StringCallback.h"
#include "ads/crosspromotion/CrossPromotionData.h"
#include "platform/audio/audio_source.h"
#include "platform/base/handle.h"
#include "platform/core/component.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_graphics.h"

class CrossPromotionManager : public plat::Component {
  PLAT_COMPONENT(CrossPromotionManager)
 public:
  // Held; nothing sets or calls them.
  StringCallback _onCompleteBannerAdCallBack, _onFailedBannerAdCallBack, _onSkippedBannerAdCallBack;
  // The callbacks of the interstitial on screen.
  StringCallback _onCompleteInterstitialAdCallBack, _onFailedInterstitialAdCallBack, _onSkippedInterstitialAdCallBack;
  StringCallback _onCompleteRewardedAdCallBack, _onFailedRewardedAdCallBack, _onSkippedRewardedAdCallBack;

  PLAT_FIELD(plat::Ref<plat::Object>, interstitialADPanel);  // inactive while no interstitial shows
  PLAT_FIELD(plat::Ref<plat::Image>, interstitialADImage);
  PLAT_FIELD(plat::Ref<plat::Image>, topBannerADImage);
  PLAT_FIELD(plat::Ref<plat::Image>, bottomBannerADImage);

  // The manager created last.
  static plat::Ref<CrossPromotionManager> Instance;

  // Games shown of each kind; the rest of a longer list is left out. A
  // banner changes every few seconds and the interstitial shows one game
  // at random: eight is more than a player sees in a session, and with
  // pictures kept at the size they are shown at (576x1024 full screen,
  // 470x94 in the banner) both kinds take at most about 20 MB.
  static constexpr size_t kMaxGamesPerKind = 8;
  // All kept pictures together, 4 bytes a pixel; a picture past it is left out.
  static constexpr size_t kMaxPictureBytes = size_t{24} << 20;

  // The handler the provider's Initialize hands over; called once both
  // kinds of pictures are ready (at once if they already are).
  void Initialize(std::function<void()> onInitialized);
  PLAT_HANDLER(LoadCrossPromotionData)();
  PLAT_HANDLER(ShowCrossPromotionBannerAD)();
  PLAT_HANDLER(RefreshCrossPromotionBannerAD)();
  PLAT_HANDLER(HideCrossPromotionBanner)();
  void ShowCrossPromotionInterstitialAD(StringCallback onCompleteCallBack = {}, StringCallback onSkippedCallBack = {},
                                        StringCallback onFailedCallBack = {});
  PLAT_HANDLER(OnCrossPromotionInterstitialADClicked)();
  PLAT_HANDLER(OnCrossPromotionInterstitialADClosed)();
  PLAT_HANDLER(OnCrossPromotionBannerClicked)();
  bool IsCrossPromotionInterstitialIsLoaded() const { return _isCrossPromotionInterstitialReady; }
  bool IsCrossPromotionBannerIsLoaded() const { return _isCrossPromotionBannerReady; }
  PLAT_HANDLER(LoadCrossPromotionInterstitialADFromServer)();
  PLAT_HANDLER(LoadCrossPromotionBannerADFromServer)();
  static bool IsAppInstalled(const std::string& bundleID);
  static CrossPromotionData JsonConverter(const std::string& jsonString);

  // Read by tests and by the menu's placement.
  const CrossPromotionData& data() const { return crossPromotionData; }
  const std::vector<std::shared_ptr<plat::Sprite>>& interstitialPictures() const { return interstitialSprites; }
  const std::vector<std::shared_ptr<plat::Sprite>>& bannerPictures() const { return bannerSprites; }
  const std::vector<std::string>& interstitialStoreIDs() const { return interstitialStoreID; }
  const std::vector<std::string>& bannerStoreIDs() const { return bannerStoreID; }
  int currentInterstitialIndex() const { return _currentInterstitialADIndex; }
  int currentBannerIndex() const { return _currentBannerADIndex; }
  const std::string& commonLinkPath() const { return _crossPromotionCommonLinkPath; }
  plat::Image* bannerArea() const { return _bannerADImage.tryGet(); }
  bool interstitialOpen() const;
  // The data file has been read, from the cache or the server.
  bool dataLoaded() const { return dataLoaded_; }
  // Loading is over: the data file is read and each kind has its pictures or
  // no game left to show.
  bool settled() const;
  // The pixels of the pictures kept, 4 bytes each.
  size_t pictureBytes() const { return pictureBytes_; }
  // The cap on all kept pictures, kMaxPictureBytes unless set (the shipped
  // scene's areas never reach it; a test sets a smaller one).
  void setPictureBudget(size_t bytes) { pictureBudget_ = bytes; }
  const std::string& dataAddress() const { return _plistLink; }

 protected:
  void awake() override;

 private:
  enum class Kind { Interstitial, Banner };
  struct KindState;
  KindState state(Kind kind);

  void LoadDataFileFromLocal();
  plat::Routine LoadDataFileFromServer();
  plat::Routine loadPicturesFromServer(Kind kind);
  void loadPicturesFromLocal(Kind kind);
  void startServerPictures(Kind kind);
  bool skipped(const std::string& storeID) const;
  // The design size of the areas the kind's pictures are shown in.
  plat::Vec2 shownArea(Kind kind) const;
  // False, said once in the log, when the picture would pass the budget.
  bool withinBudget(const plat::Picture& picture, const std::string& storeID) const;
  std::string folder() const;
  std::filesystem::path shippedFolder() const;
  std::string picturePath(Kind kind, int index) const;
  void silenceSounds();
  void restoreSounds();
  void openStorePage(const std::string& storeID);
  void reportInitialized();
  void finishList(KindState& k, const char* allLoaded);
  void chooseBannerArea();

  plat::Ref<plat::Image> _bannerADImage;
  // The data file's address and the cache's account folder; the build's own
  // unless the scene gives others.
  PLAT_FIELD(std::string, _plistLink);
  PLAT_FIELD(std::string, _accountName);
  std::string _crossPromotionCommonLinkPath;
  CrossPromotionData crossPromotionData;
  std::vector<std::shared_ptr<plat::Sprite>> interstitialSprites, bannerSprites;
  std::vector<std::string> bannerStoreID, interstitialStoreID;
  int _interstitialADCounter = 0;
  int _currentInterstitialADIndex = 0;
  bool _isCrossPromotionInterstitialReady = false;
  int _bannerADCounter = 0;
  int _currentBannerADIndex = 0;
  bool _isCrossPromotionBannerReady = false;

  bool dataLoaded_ = false;
  size_t pictureBytes_ = 0;
  size_t pictureBudget_ = kMaxPictureBytes;
  // Picture addresses answered with no picture or one too large, not asked again.
  std::set<std::string> refusedUrls_;
  std::function<void()> onInitialized_;
  // Volumes of the sources the interstitial silenced, given back when it goes.
  std::vector<std::pair<plat::Ref<plat::AudioSource>, float>> silenced_;
};
