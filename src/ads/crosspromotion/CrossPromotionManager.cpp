#include "ads/crosspromotion/CrossPromotionManager.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "ads/AdsManager.h"
#include "config/BuildSettings.h"
#include "platform/base/log.h"
#include "platform/base/read_file.h"
#include "platform/base/save_file.h"
#include "platform/core/engine.h"
#include "platform/core/json_record.h"
#include "platform/core/object.h"
#include "platform/core/scene_walk.h"
#include "platform/media/image_codec.h"
#include "platform/media/picture_ops.h"
#include "platform/render/renderer.h"
#include "platform/services/picture_saver.h"
#include "platform/services/device.h"
#include "platform/services/installed_apps.h"
#include "platform/services/web.h"
#include "platform/ui/rect_transform.h"

namespace {

// An unreachable server is asked again after 1 s, then 2, 4 ... up to a
// minute, for as long as the game runs: it may come back, but a phone
// without network should not hammer it (or its battery) every frame.
constexpr double kFirstRetryDelay = 1.0;
// The waits run 1, 2, 4, 8, 16, 32 and then 60 s, since doubling 32 would give 64.
constexpr double kMaxRetryDelay = 60.0;

// Handed to the completion callback by a tap and by a close alike.
constexpr const char* kCompletedText = "Cross-promotion Interstitial";

void say(const std::string& text) { plat::log::info(text); }
void sayException(const std::exception& e) { say(std::string("CrossPromotion: Exception : ") + e.what()); }

// The next attempt, once the wait is over.
double nextDelay(double delay) { return std::min(delay * 2, kMaxRetryDelay); }

// The cast drops fractions, which loses nothing here: the delays are whole seconds, so 32.0 reads
// "32 s".
std::string secondsText(double s) { return std::to_string(static_cast<int>(s)) + " s"; }

// A game that can be shown: it names its store page and a picture.
bool usable(const CrossPromotionGame& g) {
  return !g.storeID.empty() && !(g.portraitImagePath.empty() && g.landscapeImagePath.empty());
}

// A server over its quota answers `{"error": ...}`: valid, but no data file.
// Trusted, it would leave the promotion empty for good.
bool listsAGame(const CrossPromotionData& d) {
  return std::any_of(d.interstitialGamesList.interstitialDataList.begin(),
                     d.interstitialGamesList.interstitialDataList.end(), usable) ||
         std::any_of(d.bannerGamesList.bannerDataList.begin(), d.bannerGamesList.bannerDataList.end(), usable);
}

// The design canvas, for an area whose size follows its parent.
constexpr float kCanvasWidth = plat::kDesignWidth, kCanvasHeight = plat::kDesignHeight;

// The design size of an area with a size of its own; the canvas otherwise.
plat::Vec2 areaSize(const plat::Image* image) {
  if (!image) return {kCanvasWidth, kCanvasHeight};
  const auto* rect = image->object().getComponent<plat::RectTransform>();
  if (!rect || rect->anchorMin() != rect->anchorMax()) return {kCanvasWidth, kCanvasHeight};
  const plat::Vec2 size = rect->sizeDelta();
  return {std::clamp(size.x, 1.0f, kCanvasWidth), std::clamp(size.y, 1.0f, kCanvasHeight)};
}

// The picture at the size it is shown at (its aspect kept, never enlarged):
// a 4096x2048 picture in a 470x94 banner keeps 188x94 pixels, not 32 MB.
plat::Picture fitted(const plat::Picture& picture, plat::Vec2 area) {
  const double scale = std::min({1.0, area.x / static_cast<double>(picture.width), area.y / static_cast<double>(picture.height)});
  if (scale >= 1.0) return picture;
  const int w = std::max(1, static_cast<int>(picture.width * scale + 0.5));
  const int h = std::max(1, static_cast<int>(picture.height * scale + 0.5));
  return plat::resize(picture, w, h);
}

size_t keptBytes(const plat::Picture& picture) { return static_cast<size_t>(picture.width) * picture.height * 4; }

void capGames(std::vector<CrossPromotionGame>& games, const char* kind) {
  if (games.size() <= CrossPromotionManager::kMaxGamesPerKind) return;
  plat::log::error("CrossPromotion: " + std::to_string(games.size()) + " " + kind + " games listed; only the first " +
                   std::to_string(CrossPromotionManager::kMaxGamesPerKind) + " are shown");
  games.resize(CrossPromotionManager::kMaxGamesPerKind);
}

}  // namespace

plat::Ref<CrossPromotionManager> CrossPromotionManager::Instance;

PLAT_REGISTER(CrossPromotionManager);

// What differs between the two kinds of pictures: their lists, counters,
// file names and log lines.
struct CrossPromotionManager::KindState {
  // The five references lead to the manager's own members, so ++k.counter or k.ready = true
  // changes the manager itself. A KindState must not outlive it.
  const std::vector<CrossPromotionGame>& entries;
  int& counter;
  bool& ready;
  std::vector<std::shared_ptr<plat::Sprite>>& sprites;
  std::vector<std::string>& ids;
  // Also the stem of the sprite names: "Banner" with entry 2 gives "Banner2".
  const char* file;
  const char* allFromServer;
  const char* allFromLocal;
  const char* readingFromServer;
  const char* readingFromLocal;
  const char* unableFromServer;
  const char* loadedFromServer;  // followed by the entry index and " Loaded Successfully."
  const char* loadedFromLocal;
};

CrossPromotionManager::KindState CrossPromotionManager::state(Kind kind) {
  if (kind == Kind::Interstitial)
    return {crossPromotionData.interstitialGamesList.interstitialDataList,
            _interstitialADCounter,
            _isCrossPromotionInterstitialReady,
            interstitialSprites,
            interstitialStoreID,
            "Interstitial",
            "CrossPromotion: All Interstitial AD Images Loaded From Server!",
            "CrossPromotion: All Interstitial AD Images Loaded From Local!",
            "CrossPromotion: Reading Interstitial AD Image from Server...",
            "CrossPromotion: Reading Interstitial AD Image from local...",
            "CrossPromotion: Unable to load Interstitial image from server!",
            "Image ",
            "CrossPromotion: Interstitial Image "};
  return {crossPromotionData.bannerGamesList.bannerDataList,
          _bannerADCounter,
          _isCrossPromotionBannerReady,
          bannerSprites,
          bannerStoreID,
          "Banner",
          "CrossPromotion: All Banner AD Images Loaded From Server!",
          "CrossPromotion: All Banner AD Images Loaded From Local!",
          "CrossPromotion: Reading Banner AD Image from Server...",
          "CrossPromotion: Reading banner AD Image from local...",
          "CrossPromotion: Unable to load banner image from server!",
          "CrossPromotion: Banner Image ",
          "CrossPromotion: Banner Image "};
}

void CrossPromotionManager::awake() {
  // A manager that awakes later takes over the shared reference, and the provider then reaches
  // that one.
  Instance = this;
  // The default goes in before the "://" test below, so a build default written as a plain path is
  // turned into a file address too.
  if (_plistLink.empty()) _plistLink = build_settings::kCrossPromotionDataUrl;
  // A plain path is a file shipped with the game.
  if (!_plistLink.empty() && _plistLink.find("://") == std::string::npos)
    _plistLink = plat::fileUrl(engine().config().assetsDir / _plistLink);
  if (_accountName.empty()) _accountName = build_settings::kCrossPromotionAccountName;
}

void CrossPromotionManager::Initialize(std::function<void()> onInitialized) {
  // Replaces a handler that is still waiting. No loading starts here; LoadCrossPromotionData has
  // to be called separately.
  onInitialized_ = std::move(onInitialized);
  reportInitialized();
}

// Each kind has been through its whole list, whether or not a game was left
// to show (the others may all be installed).
bool CrossPromotionManager::settled() const {
  return dataLoaded_ &&
         _interstitialADCounter >= static_cast<int>(crossPromotionData.interstitialGamesList.interstitialDataList.size()) &&
         _bannerADCounter >= static_cast<int>(crossPromotionData.bannerGamesList.bannerDataList.size());
}

void CrossPromotionManager::reportInitialized() {
  if (onInitialized_ && settled()) std::exchange(onInitialized_, {})();
}

// A shipped data file may name pictures in its own folder; a downloaded one
// leads to the web only.
std::filesystem::path CrossPromotionManager::shippedFolder() const {
  const std::filesystem::path file = plat::filePathOf(_plistLink);
  return file.empty() ? file : file.parent_path();
}

std::string CrossPromotionManager::folder() const {
  // Each account name has its own folder, so the list and pictures of one account are not mistaken
  // for another's.
  return engine().service<plat::Device>().persistentDataPath().string() + "/CrossPromotionData/" + _accountName;
}

std::string CrossPromotionManager::picturePath(Kind kind, int index) const {
  // The index is the entry's place in the data file, not in the sprite list. With entry 1 of three
  // skipped, the cache holds Interstitial0.png and Interstitial2.png.
  return folder() + "/" + (kind == Kind::Interstitial ? "Interstitial" : "Banner") + std::to_string(index) + ".png";
}

void CrossPromotionManager::LoadCrossPromotionData() {
  _crossPromotionCommonLinkPath = folder() + "/CommonLink.save";
  // Saves killed midway leave their temporary files in the cache too.
  plat::removeStaleTemporaries(folder());
  std::error_code ec;
  if (std::filesystem::exists(_crossPromotionCommonLinkPath, ec)) {
    say("CrossPromotion: File Found! Loading from file");
    LoadDataFileFromLocal();
  } else {
    say("CrossPromotion: No file found! Loading  from server");
    startRoutine(LoadDataFileFromServer());
  }
}

void CrossPromotionManager::LoadDataFileFromLocal() {
  try {
    _crossPromotionCommonLinkPath = folder() + "/CommonLink.save";
    std::string why;
    const auto stored = plat::readFile(_crossPromotionCommonLinkPath, &why);
    if (!stored) throw std::runtime_error(why);
    try {
      // The record is the downloaded text as one JSON string.
      const nlohmann::json record = nlohmann::json::parse(*stored);
      CrossPromotionData cached = JsonConverter(record.at("text").get<std::string>());
      if (!listsAGame(cached)) {
        // Left by an older build that cached an empty answer.
        plat::log::error("CrossPromotion: the cached data file lists no game; asking the server");
        startRoutine(LoadDataFileFromServer());
        return;
      }
      crossPromotionData = std::move(cached);
    } catch (const std::exception&) {
      say("CrossPromotion: <color=Red>Error while opening CommonLink.plist file locally!</color>");
      startRoutine(LoadDataFileFromServer());
      return;
    }
    dataLoaded_ = true;
    loadPicturesFromLocal(Kind::Interstitial);
    loadPicturesFromLocal(Kind::Banner);
  } catch (const std::exception& e) {
    sayException(e);
  }
}

plat::Routine CrossPromotionManager::LoadDataFileFromServer() {
  double delay = kFirstRetryDelay;
  std::string text;
  for (;;) {
    say("CrossPromotion: Loading Data from server...");
    plat::WebRequest request = engine().service<plat::Web>().getText(_plistLink, shippedFolder());
    while (!request.done()) co_await plat::wait(0);
    std::string failure = request.error();
    if (!failure.empty()) {
      say("CrossPromotion: Unable to Load Cross promotion! Check your URL!");
    } else {
      // A body that is no data file (a sign-in page of a hotel's network,
      // half an upload) is a failed attempt too: the next one may be right,
      // and nothing of it reaches the cache.
      try {
        CrossPromotionData answer = JsonConverter(request.text());
        if (listsAGame(answer)) {
          crossPromotionData = std::move(answer);
          text = request.text();
          break;
        }
        failure = "the data file lists no game, not cached";
      } catch (const std::exception& e) {
        // Said as the web says its failures: with the address.
        failure = "GET " + _plistLink + ": not a promoted-games file (" + e.what() + ")";
        say("CrossPromotion: Exception : " + failure);
      }
    }
    plat::log::error("CrossPromotion: " + failure + "; trying again in " + secondsText(delay));
    co_await plat::wait(delay);
    delay = nextDelay(delay);
  }
  try {
    dataLoaded_ = true;
    say("CrossPromotion: Data loaded in object....");
    std::filesystem::create_directories(folder());
    _crossPromotionCommonLinkPath = folder() + "/CommonLink.save";
    std::string why;
    // Written whole or not at all: a half-written file would be trusted for good.
    if (!plat::saveFile(_crossPromotionCommonLinkPath, nlohmann::json{{"text", text}}.dump(), &why))
      throw std::runtime_error(why);
    if (!crossPromotionData.interstitialGamesList.interstitialDataList.empty()) {
      say("CrossPromotion: Interstitial Data found! Loading started..");
      LoadCrossPromotionInterstitialADFromServer();
    }
    if (!crossPromotionData.bannerGamesList.bannerDataList.empty()) {
      say("CrossPromotion: Banner Data found! Loading started..");
      LoadCrossPromotionBannerADFromServer();
    }
    reportInitialized();
  } catch (const std::exception& e) {
    sayException(e);
  }
}

bool CrossPromotionManager::skipped(const std::string& storeID) const {
  // Neither a game already on the phone nor this game itself is promoted. A skipped entry adds no
  // sprite and no identifier, so those lists can be shorter than the entries.
  return IsAppInstalled(storeID) || storeID == engine().service<plat::Device>().appIdentifier();
}

void CrossPromotionManager::LoadCrossPromotionInterstitialADFromServer() { startServerPictures(Kind::Interstitial); }
void CrossPromotionManager::LoadCrossPromotionBannerADFromServer() { startServerPictures(Kind::Banner); }

void CrossPromotionManager::startServerPictures(Kind kind) {
  // The routine works from the kind's shared counter, so start it only when no other routine for
  // the same kind is running: two would fetch the same entry.
  startRoutine(loadPicturesFromServer(kind));
}

plat::Routine CrossPromotionManager::loadPicturesFromServer(Kind kind) {
  double delay = kFirstRetryDelay;
  for (;;) {
    KindState k = state(kind);
    const int c = k.counter;
    if (c >= static_cast<int>(k.entries.size())) {
      finishList(k, k.allFromServer);
      co_return;
    }
    const CrossPromotionGame game = k.entries[static_cast<size_t>(c)];
    if (skipped(game.storeID)) {
      ++k.counter;
      continue;
    }
    const std::string path = picturePath(kind, c);
    say(k.readingFromServer);
    const bool upright = engine().service<plat::Device>().orientation() == plat::ScreenOrientation::Portrait;
    const std::string& address = upright ? game.portraitImagePath : game.landscapeImagePath;
    // Picture addresses may be written relative to the data file.
    std::string url = plat::resolveUrl(_plistLink, address);
    if (url.empty()) url = address;
    if (refusedUrls_.count(url)) {
      ++k.counter;
      continue;
    }

    plat::WebRequest request = engine().service<plat::Web>().getPicture(url, shippedFolder());
    while (!request.done()) co_await plat::wait(0);
    if (request.refused()) {
      // The address will never do, or its picture is too large: the game is
      // left out for the run, the others go on.
      plat::log::error("CrossPromotion: " + request.error() + "; that game is left out");
      refusedUrls_.insert(url);
      ++state(kind).counter;
      continue;
    }
    if (!request.error().empty()) {
      // Not a picture (perhaps a network's sign-in page) fails like an unreachable one.
      say(k.unableFromServer);
      plat::log::error("CrossPromotion: " + request.error() + "; trying again in " + secondsText(delay));
      co_await plat::wait(delay);
      delay = nextDelay(delay);
      continue;
    }
    plat::Picture picture = fitted(request.picture(), shownArea(kind));
    request = {};  // the full-size picture goes at once
    if (!withinBudget(picture, game.storeID)) {
      ++state(kind).counter;
      continue;
    }
    std::shared_ptr<plat::Sprite> sprite;
    try {
      sprite = plat::Sprite::fromPicture(picture, k.file + std::to_string(c));
    } catch (const std::exception& e) {
      sayException(e);
      co_return;
    }
    try {
      pictureBytes_ += keptBytes(picture);
      // Encoding and writing take longer than a frame; the worker does both.
      engine().service<plat::PictureSaver>().save(path, std::move(picture));
      KindState now = state(kind);
      now.ids.push_back(game.storeID);
      now.sprites.push_back(std::move(sprite));
      say(std::string(now.loadedFromServer) + std::to_string(c) + " Loaded Successfully.");
      ++now.counter;
      delay = kFirstRetryDelay;
    } catch (const std::exception& e) {
      say(std::string("Exception : ") + e.what());
      co_return;
    }
  }
}

void CrossPromotionManager::loadPicturesFromLocal(Kind kind) {
  KindState k = state(kind);
  try {
    for (;;) {
      const int c = k.counter;
      if (c >= static_cast<int>(k.entries.size())) {
        finishList(k, k.allFromLocal);
        return;
      }
      const CrossPromotionGame& game = k.entries[static_cast<size_t>(c)];
      if (skipped(game.storeID)) {
        ++k.counter;
        continue;
      }
      const std::string path = picturePath(kind, c);
      say(k.readingFromLocal);
      std::string why;
      const auto bytes = plat::readFile(path, &why);
      if (!bytes) throw std::runtime_error(why);
      const plat::Picture picture =
          fitted(plat::decodeImage(std::vector<uint8_t>(bytes->begin(), bytes->end())), shownArea(kind));
      if (!withinBudget(picture, game.storeID)) {
        ++k.counter;
        continue;
      }
      k.sprites.push_back(plat::Sprite::fromPicture(picture, k.file + std::to_string(c)));
      pictureBytes_ += keptBytes(picture);
      k.ids.push_back(game.storeID);
      say(std::string(k.loadedFromLocal) + std::to_string(c) + " Loaded Successfully.");
      ++k.counter;
    }
  } catch (const std::exception& e) {
    sayException(e);
    // A picture missing from the cache (a game uninstalled since, a run cut
    // short mid-download) is fetched again from here on; the data file is
    // never refreshed, so without this the kind would stay empty for good.
    startServerPictures(kind);
  }
}

// Ready only with a picture to show: an empty kind would open a blank panel
// and index an empty banner list.
void CrossPromotionManager::finishList(KindState& k, const char* allLoaded) {
  if (k.sprites.empty()) {
    say(std::string("CrossPromotion: No ") + k.file + " game left to show: the others are installed");
  } else {
    say(allLoaded);
    k.ready = true;
  }
  reportInitialized();
}

bool CrossPromotionManager::IsAppInstalled(const std::string& bundleID) {
  try {
    return plat::Engine::current().service<plat::InstalledApps>().isInstalled(bundleID);
  } catch (const std::exception& e) {
    say("CrossPromotion: Exception : " + std::string(e.what()) + " , ID:" + bundleID);
    return false;
  }
}

CrossPromotionData CrossPromotionManager::JsonConverter(const std::string& jsonString) {
  CrossPromotionData data;
  plat::fillFromJson(jsonString, data);
  capGames(data.interstitialGamesList.interstitialDataList, "interstitial");
  capGames(data.bannerGamesList.bannerDataList, "banner");
  return data;
}

plat::Vec2 CrossPromotionManager::shownArea(Kind kind) const {
  if (kind == Kind::Interstitial) return areaSize(interstitialADImage.tryGet());
  const plat::Vec2 top = areaSize(topBannerADImage.tryGet()), bottom = areaSize(bottomBannerADImage.tryGet());
  return {std::max(top.x, bottom.x), std::max(top.y, bottom.y)};
}

bool CrossPromotionManager::withinBudget(const plat::Picture& picture, const std::string& storeID) const {
  if (pictureBytes_ + keptBytes(picture) <= pictureBudget_) return true;
  plat::log::error("CrossPromotion: the pictures would take more than " + std::to_string(pictureBudget_) +
                   " bytes; game " + storeID + " skipped");
  return false;
}

// The banner goes to the edge the network's banner leaves free.
void CrossPromotionManager::chooseBannerArea() {
  // Without an AdsManager the network's banner counts as not at the top, so the top area is
  // preferred.
  const bool networkAtTop =
      AdsManager::Instance && AdsManager::Instance->bannerPlacement == AdsManager::BannerPlacement::Top;
  plat::Ref<plat::Image> area = networkAtTop ? bottomBannerADImage : topBannerADImage;
  // A scene may have just one of the two areas; that one then serves for either placement.
  if (!area) area = networkAtTop ? topBannerADImage : bottomBannerADImage;
  // If the placement has changed since the last banner, the old area is switched off, or both
  // would show.
  if (_bannerADImage && !_bannerADImage.is(area.tryGet())) _bannerADImage->object().setActive(false);
  _bannerADImage = area;
}

void CrossPromotionManager::ShowCrossPromotionBannerAD() {
  try {
    if (!_isCrossPromotionBannerReady) return;
    chooseBannerArea();
    // The refresh is found by its name, so renaming the method means changing this text and the
    // one in HideCrossPromotionBanner.
    invokeRepeating("RefreshCrossPromotionBannerAD", 0.1, crossPromotionData.bannerGamesList.bannerRefreshTime);
  } catch (const std::exception& e) {
    sayException(e);
    throw;
  }
}

void CrossPromotionManager::RefreshCrossPromotionBannerAD() {
  try {
    if (!_isCrossPromotionBannerReady) return;
    _bannerADImage->object().setActive(false);
    if (bannerSprites.empty()) return;  // nothing to show: the banner stays hidden
    _currentBannerADIndex = engine().random().range(0, static_cast<int>(bannerSprites.size()));
    _bannerADImage->setSprite(bannerSprites.at(static_cast<size_t>(_currentBannerADIndex)));
    _bannerADImage->object().setActive(true);
  } catch (const std::exception& e) {
    sayException(e);
    throw;
  }
}

void CrossPromotionManager::HideCrossPromotionBanner() {
  try {
    // The rotation stops first; a later refresh would switch the image on again.
    cancelInvoke("RefreshCrossPromotionBannerAD");
    // Before the first banner no area has been chosen. The resulting error ends in the log, so the
    // interstitial can hide the banner without asking whether one is up.
    _bannerADImage->object().setActive(false);
  } catch (const std::exception& e) {
    sayException(e);
  }
}

bool CrossPromotionManager::interstitialOpen() const {
  // A scene without a panel answers false.
  return interstitialADPanel && interstitialADPanel->activeSelf();
}

void CrossPromotionManager::ShowCrossPromotionInterstitialAD(StringCallback onCompleteCallBack,
                                                             StringCallback onSkippedCallBack,
                                                             StringCallback onFailedCallBack) {
  try {
    if (!_isCrossPromotionInterstitialReady || interstitialSprites.empty()) {
      say("CrossPromotion: CrossPromotion Interstitial is not ready yet!");
      return;
    }
    // The picture first: should that fail, no blank panel covers a silent game.
    const int index = engine().random().range(0, static_cast<int>(interstitialSprites.size()));
    interstitialADImage->setOverrideSprite(interstitialSprites.at(static_cast<size_t>(index)));
    interstitialADImage->setPreserveAspect(true);
    _currentInterstitialADIndex = index;
    _onCompleteInterstitialAdCallBack = std::move(onCompleteCallBack);
    _onSkippedInterstitialAdCallBack = std::move(onSkippedCallBack);
    _onFailedInterstitialAdCallBack = std::move(onFailedCallBack);
    silenceSounds();
    interstitialADPanel->setActive(true);
    HideCrossPromotionBanner();
  } catch (const std::exception& e) {
    sayException(e);
  }
}

void CrossPromotionManager::OnCrossPromotionInterstitialADClicked() {
  try {
    // Done before the lookup below, which can throw, so the sound comes back even then.
    restoreSounds();
    openStorePage(interstitialStoreID.at(static_cast<size_t>(_currentInterstitialADIndex)));
    // Taken out of the member before it is called, so a second tap does not report completion
    // again.
    callIfPresent(std::exchange(_onCompleteInterstitialAdCallBack, {}), kCompletedText);
    _onSkippedInterstitialAdCallBack = {};
    _onFailedInterstitialAdCallBack = {};
    interstitialADPanel->setActive(false);
    // Showing the interstitial hid the promotion's banner, so a banner is requested again through
    // the AdsManager, with no callbacks.
    AdsManager::Instance->ShowBanner({}, {}, {});
  } catch (const std::exception& e) {
    sayException(e);
  }
}

void CrossPromotionManager::OnCrossPromotionInterstitialADClosed() {
  try {
    // Closing counts as completion too; the skipped and failed callbacks are cleared uncalled.
    callIfPresent(std::exchange(_onCompleteInterstitialAdCallBack, {}), kCompletedText);
    _onSkippedInterstitialAdCallBack = {};
    _onFailedInterstitialAdCallBack = {};
    restoreSounds();
    interstitialADPanel->setActive(false);
    say("CrossPromotion: Closing interstitial AD CP");
    AdsManager::Instance->ShowBanner({}, {}, {});
  } catch (const std::exception& e) {
    sayException(e);
  }
}

void CrossPromotionManager::OnCrossPromotionBannerClicked() {
  try {
    const std::string& id = bannerStoreID.at(static_cast<size_t>(_currentBannerADIndex));
    say(id);
    openStorePage(id);
  } catch (const std::exception& e) {
    sayException(e);
  }
}

// The identifier comes from a downloaded file: encoded, it can only ever be
// the value of the link's "id".
void CrossPromotionManager::openStorePage(const std::string& storeID) {
  // An "&" in the identifier becomes "%26" and cannot begin another parameter.
  engine().service<plat::Device>().openUrl(build_settings::kStoreAppLinkPrefix + plat::percentEncode(storeID));
}

// Every playing source goes quiet while the interstitial covers the game,
// and each gets its own volume back afterwards (the music is not at full
// volume to begin with).
void CrossPromotionManager::silenceSounds() {
  // One sweep over the objects active now; a source that becomes active while the panel is up
  // keeps its volume.
  plat::walkActive(engine(), [&](plat::Object& obj) {
    for (plat::AudioSource* source : obj.getComponents<plat::AudioSource>()) {
      if (!source->enabled()) continue;
      // If a second interstitial shows before the first is closed, a source noted at 0.4 now
      // stands at 0. Noting it again would give back 0 in the end.
      const bool known = std::any_of(silenced_.begin(), silenced_.end(), [&](const auto& s) { return s.first.is(source); });
      if (!known) silenced_.emplace_back(source, source->volume());
      source->setVolume(0);
    }
  });
}

void CrossPromotionManager::restoreSounds() {
  // A source destroyed in the meantime yields null and is passed over.
  for (auto& [source, volume] : silenced_)
    if (plat::AudioSource* s = source.tryGet()) s->setVolume(volume);
  // Emptied so that the next interstitial notes the volumes of its own moment, not these old ones.
  silenced_.clear();
}
