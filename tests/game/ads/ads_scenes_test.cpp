/*
 * Loads copies of the shipped scenes into a headless engine and checks the advertising they set
 * up: the consent dialog, the app-open ad, the banner, the wardrobe locks and the copies of the
 * ads manager in later scenes. A fixture owns a temporary directory, a log capture and the engine.
 * Each test loads a scene, presses controls or waits in engine time, then reads the ad SDK's
 * screen, the manager, the stored settings or the log. A scene has to be loaded before the manager
 * is asked for, and an ad on screen is closed before another is opened. Restarting the engine
 * keeps the directory, so saved unlocks carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ads/ConsentManager.h"
#include "ads/RewardedButton.h"
#include "ads_fixture.h"
#include "game_fixture.h"
#include "config/BuildSettings.h"
#include "platform/services/device.h"
#include "platform/services/stored_settings.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_graphics.h"

using namespace plat;
using testing_support::TempDir;

namespace {

// Frames advance by this fixed step, so timing checks don't depend on how fast the machine runs.
const double kFrame = 1.0 / 60.0;

// The game's scenes, copied so that a scene the build list names but that is
// not written yet can stand as a marker.
class DeployedAds : public ::testing::Test {
 protected:
  // The scenes must be in the temporary directory before boot(), because the engine is configured
  // from it. A scene that already exists is never overwritten by a marker.
  void SetUp() override {
    const auto real = std::filesystem::path(POMPLET_TEST_DIR) / ".." / "scenes";
    std::filesystem::copy(real, dir.path() / "scenes", std::filesystem::copy_options::recursive);
    for (const char* name : {"1.0.Main Menue", "LoadingScene"})
      if (!std::filesystem::exists(dir.path() / "scenes" / (std::string(name) + ".scene")))
        dir.write(std::string("scenes/") + name + ".scene", "[node name=\"Marker\"]\n");
    boot();
  }
  // Calling this again acts as a restart: the engine is new but the directory is the same, so
  // settings stored earlier are still there. Object and component pointers from the former engine
  // must not be used afterwards.
  void boot() {
    e = std::make_unique<Engine>(testing_support::configIn(dir));
  }
  // Steps frames until the condition holds or the engine's clock passes the limit. The condition
  // is tested first, so one that already holds costs no frame. Giving up records a failure without
  // ending the test; a caller that can't go on must assert the result.
  bool runUntil(const std::function<bool()>& done, double seconds, const char* what) {
    const double end = e->time() + seconds;
    while (!done()) {
      if (e->time() >= end) {
        ADD_FAILURE() << "gave up waiting for " << what;
        return false;
      }
      e->frame(kFrame);
    }
    return true;
  }
  // Dereferences the instance, so a scene carrying a manager must be loaded first.
  AdsManager& manager() { return *AdsManager::Instance; }
  // Null until advertising has started. It is looked up on every call, so a provider added later
  // is found.
  YodoAdsProvider* provider() { return manager().object().getComponent<YodoAdsProvider>(); }
  AdSdk& sdk() { return e->service<AdSdk>(); }
  bool adOnScreen(AdFormat f) { return sdk().screen().covered && sdk().screen().format == f; }
  // Waits for the screen to be uncovered, then runs one more frame before the test looks at the
  // result. A failed assertion here leaves only this helper, and the calling test goes on.
  void closeAd() {
    ASSERT_TRUE(sdk().closeAd());
    runUntil([&] { return !sdk().screen().covered; }, 1, "the close");
    e->frame(kFrame);
  }
  // Walks the subtree depth first with its own stack, the starting object included and inactive
  // ones not filtered out. A path that finds nothing pushes null, which is skipped, so the result
  // is empty; callers must check the count.
  std::vector<RewardedButton*> locksUnder(const std::string& path) {
    std::vector<RewardedButton*> out;
    std::vector<Object*> stack{e->findByPath(path)};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      if (!o) continue;
      if (auto* r = o->getComponent<RewardedButton>()) out.push_back(r);
      for (size_t i = 0; i < o->childCount(); ++i) stack.push_back(o->child(i));
    }
    return out;
  }

  // Members are destroyed in reverse order: the engine goes first, while its directory and the log
  // capture still exist. The capture is also in place before the first boot.
  plat::log::Capture cap;
  TempDir dir;
  std::unique_ptr<Engine> e;
};

TEST_F(DeployedAds, TheSplashManagerCarriesTheBuildsSettingsAndShowsTheDialog) {
  ASSERT_TRUE(e->loadSceneNow(e->buildList().at(0)));
  AdsManager& m = manager();
  EXPECT_EQ(m.accountName, AdsManager::Account::GooglePlay);
  EXPECT_EQ(m.userConsent, AdsManager::UserConsent::ShowConsent);
  EXPECT_EQ(m.gameBanner, AdsManager::GameBanner::AutoInitialize);
  EXPECT_EQ(m.bannerPlacement, AdsManager::BannerPlacement::Bottom);
  EXPECT_TRUE(m.enableYodoAppOpenAD);
  EXPECT_EQ(m.splashSceneSwitch, AdsManager::SplashSceneSwitcher::Enable);
  // The delay may be any value from 5 to 9 seconds, so tests read it from the manager instead of
  // assuming one.
  EXPECT_GE(m.splashSceneSwitchTime, 5);
  EXPECT_LE(m.splashSceneSwitchTime, 9);
  EXPECT_EQ(m.privacyPolicyLink, build_settings::kConsentPrivacyPolicyUrl);
  EXPECT_EQ(m.termOfUseLink, build_settings::kConsentTermsOfUseUrl);
  EXPECT_NE(e->find("AudioManager"), nullptr) << "beside the sound manager";
  EXPECT_EQ(provider(), nullptr) << "advertising waits for the dialog";

  Object* dialog = e->find("ConsentDialog");
  ASSERT_NE(dialog, nullptr);
  auto* consent = dialog->getComponent<ConsentManager>();
  ASSERT_NE(consent, nullptr);
  EXPECT_FALSE(consent->continueButton->interactable()) << "continue starts greyed out";
  EXPECT_EQ(consent->ageCounter->text(), "0 Year(s) old");
  consent->OnPrivacyPolicyButtonClicked();
  consent->OnTermsOfUserButtonClicked();
  EXPECT_EQ(e->service<Device>().openedUrls(),
            (std::vector<std::string>{build_settings::kConsentPrivacyPolicyUrl, build_settings::kConsentTermsOfUseUrl}));
  // Ten seconds is longer than the 9 allowed above, so a switch counted from the scene's load
  // would have happened by now.
  testing_support::runSeconds(*e, 10);
  EXPECT_EQ(e->activeSceneIndex(), 0) << "an unanswered dialog keeps the splash";
  EXPECT_NE(e->find("ConsentDialog"), nullptr);
  EXPECT_TRUE(cap.errors().empty());
}

TEST_F(DeployedAds, ContinueStartsAdvertisingTheAppOpenAdAndTheSwitchCountsFromThePress) {
  ASSERT_TRUE(e->loadSceneNow(e->buildList().at(0)));
  // Two seconds pass before the press. A countdown running from the load would end that much too
  // early and miss the 0.05 tolerance below.
  testing_support::runSeconds(*e, 2);
  auto* slider = e->findByPath("ConsentDialog/Panel/AgeSlider")->getComponent<Slider>();
  slider->setValue(9);
  auto* cont = e->findByPath("ConsentDialog/Panel/Continue")->getComponent<Button>();
  ASSERT_TRUE(cont->press());
  // Taken before any frame runs after the press, so the measured delay starts at the press itself.
  const double pressedAt = e->time();
  EXPECT_EQ(manager().GetUserCurrentAge(), 9);
  EXPECT_EQ(e->find("ConsentDialog"), nullptr);
  ASSERT_NE(provider(), nullptr);
  runUntil([&] { return adOnScreen(AdFormat::AppOpen); }, 3, "the app-open ad");
  EXPECT_TRUE(provider()->checkFirstTimeOpen());
  // The app-open ad is still open here, so this also shows that an ad on screen doesn't hold back
  // the switch.
  runUntil([&] { return e->activeSceneIndex() == 1; }, 10, "the main menu");
  // The tolerance is three frames: 3 / 60 = 0.05.
  EXPECT_NEAR(e->time() - pressedAt, manager().splashSceneSwitchTime, 0.05);
  EXPECT_TRUE(manager().isSceneSwitchedForAppOpen);
  closeAd();
  ASSERT_NE(provider()->bannerAdView(), nullptr);
  EXPECT_TRUE(provider()->bannerAdView()->isVisible());
  EXPECT_EQ(provider()->bannerAdView()->rect().y + provider()->bannerAdView()->rect().h, 1280) << "at the bottom";
  // The streamed text is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(cap.errors().empty()) << cap.errors().front();
}

// At age 0 the knob stands half beyond the track's left end; a press on
// either half takes hold of it.
TEST_F(DeployedAds, TheAgeKnobIsHeldFromAnywhereOnItAtAgeZero) {
  // Half the knob is 32, so 24 to either side, x 96 and x 144, lies on it.
  for (const float x : {120.0f - 24, 120.0f + 24}) {
    SCOPED_TRACE(x);
    boot();
    ASSERT_TRUE(e->loadSceneNow(e->buildList().at(0)));
    testing_support::runSeconds(*e, 1);
    auto& slider = e->findByPath("ConsentDialog/Panel/AgeSlider")->require<Slider>();
    ASSERT_EQ(slider.value(), 0);
    // The track runs from x 120 to 600 at y 670, the knob is 64 wide.
    Input& input = e->service<Input>();
    // Taking hold must not move the value, even at x 144, which is already 24 along the track.
    input.pointerDown({x, 670});
    EXPECT_EQ(slider.value(), 0);
    // The value follows the distance dragged, not where the pointer ends: 96 goes to 144.5 and 144
    // to 192.5, yet both give 10. No frame runs before the checks, so the value and its text must
    // change during the input calls.
    input.pointerMove({x + 48.5f, 672});
    input.pointerUp({x + 48.5f, 672});
    EXPECT_EQ(slider.value(), 10);
    EXPECT_EQ(e->findByPath("ConsentDialog/Panel/Age")->require<Text>().text(), "10 Year(s) old");
  }
}

TEST_F(DeployedAds, EveryLaterSceneCarriesACopyThatGivesWayToTheRunningManager) {
  ASSERT_TRUE(e->loadSceneNow(e->buildList().at(0)));
  AdsManager* first = AdsManager::Instance.tryGet();
  int copies = 0;
  // Starts at 1 because scene 0 supplied the manager that has to survive.
  for (size_t i = 1; i < e->buildList().size(); ++i) {
    const std::string name = e->buildList()[i];
    const std::string text = testing_support::readFile(dir.path() / "scenes" / (name + ".scene"));
    if (text.find("parts/ads_manager.scene") == std::string::npos) continue;
    ++copies;
    ASSERT_TRUE(e->loadSceneNow(name)) << name;
    e->frame(kFrame);
    EXPECT_TRUE(AdsManager::Instance.is(first)) << name;
    // A copy that gave way may still be listed as a destroyed root, so those are left out of the
    // count.
    size_t managers = 0;
    for (const auto& root : e->roots())
      if (!root->destroyed()) managers += root->getComponents<AdsManager>().size();
    EXPECT_EQ(managers, 1u) << name;
  }
  // Without this the test would pass when no scene names the part and the loop checks nothing.
  EXPECT_GE(copies, 1);
}

TEST_F(DeployedAds, TheGameplaySceneStartedOnItsOwnStartsAdvertisingAtOnce) {
  ASSERT_TRUE(e->loadSceneNow("2.0.Gameplay"));
  AdsManager& m = manager();
  EXPECT_EQ(m.accountName, AdsManager::Account::GooglePlay);
  EXPECT_EQ(m.splashSceneSwitch, AdsManager::SplashSceneSwitcher::Disable) << "a copy never leaves its scene";
  // No frame has run since the load, so the provider must be there as soon as the scene is.
  ASSERT_NE(provider(), nullptr);
  runUntil([&] { return provider()->isInitialized(); }, 2, "initialisation");
  EXPECT_EQ(e->activeSceneName(), "2.0.Gameplay");
}

// The wardrobe locks: at least one per character, each under its own key.
TEST_F(DeployedAds, EachCharacterHasLockedItemsWithTheirOwnKeys) {
  ASSERT_TRUE(e->loadSceneNow("2.0.Gameplay"));
  std::set<std::string> keys;
  for (const char* grid : {"Canvas/MainPanel/RozoItems", "Canvas/MainPanel/RuravItems"}) {
    const auto locks = locksUnder(grid);
    EXPECT_GE(locks.size(), 1u) << grid;
    for (RewardedButton* r : locks) {
      EXPECT_FALSE(r->prefName.empty());
      keys.insert(r->prefName);
      EXPECT_NE(r->object().getComponent<Button>(), nullptr);
      // LockedItem finds its lock by a path ending in this name.
      EXPECT_EQ(r->object().name(), "Lock");
      EXPECT_NE(r->object().findChild("Badge"), nullptr);
    }
  }
  // The set drops duplicates, so the sizes match only if no key is shared, within a character or
  // across both: five locks with two sharing a key would leave four.
  EXPECT_EQ(keys.size(), locksUnder("Canvas/MainPanel/RozoItems").size() + locksUnder("Canvas/MainPanel/RuravItems").size());
}

// The banner covers the bottom of the screen; no control of a scene that
// shows it may sit under it, or a player could not reach it while it shows.
struct BannerCase {
  const char* scene;
  std::vector<const char*> roots;  // every object below them, made active
  int atLeast;                     // controls looked at
};
// Makes a failure report name the scene.
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.scene; }
class ControlsAboveTheBanner : public DeployedAds, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(ControlsAboveTheBanner, NoControlLiesUnderIt) {
  ASSERT_TRUE(e->loadSceneNow(GetParam().scene));
  // Where the deployed banner sits once it has loaded.
  ASSERT_TRUE(runUntil([&] { return provider() && provider()->bannerAdView() && provider()->bannerAdView()->isVisible(); },
                       3, "the banner"));
  const AdRect banner = provider()->bannerAdView()->rect();
  // Everything shown at once and measured before a frame runs (the share
  // card, once shown, would start hiding the play controls).
  std::vector<Object*> roots;
  for (const char* root : GetParam().roots) {
    Object* r = e->findByPath(root);
    ASSERT_NE(r, nullptr) << root;
    roots.push_back(r);
  }
  // Activates everything below the roots, so controls on panels that are normally closed are
  // measured too.
  const std::vector<Object*> all = testing_support::showEverything(roots);
  int controls = 0;
  for (Object* o : all) {
    if (!o->getComponent<Button>() && !o->getComponent<Toggle>()) continue;
    auto hit = e->service<Ui>().locate(*o, {0, 0});
    ASSERT_TRUE(hit) << o->path();
    // Measured downwards from the top of the screen, like the banner's rectangle. Canvas y grows
    // upwards, hence the subtraction from 1280: a corner at canvas y 110 gives 1170, which clears
    // a banner starting at 1180.
    float lowest = 0;
    // All four corners are transformed, since under rotation or a negative scale the box's minimum
    // need not be its lowest point on screen.
    for (const Vec2 corner : {hit->box.min, hit->box.max, Vec2{hit->box.min.x, hit->box.max.y},
                              Vec2{hit->box.max.x, hit->box.min.y}})
      lowest = std::max(lowest, 1280 - hit->box.toCanvas.transformPoint({corner.x, corner.y, 0}).y);
    EXPECT_LE(lowest, banner.y + 0.5f) << o->path();
    ++controls;
  }
  // Guards against a pass in which few or no controls were found.
  EXPECT_GE(controls, GetParam().atLeast) << "every control was looked at";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, ControlsAboveTheBanner,
    ::testing::Values(
        // Every category and item, the play settings, the ad break and the share card.
        BannerCase{"2.0.Gameplay", {"Canvas", "SettingsPanel", "AdPanel", "ShareCanvas"}, 100},
        // Play, settings, rate and privacy, and the two panels' controls.
        BannerCase{"1.0.Main Menue", {"Canvas"}, 12}));

// Where no banner fills, the strip it would cover shows: the item panel
// runs on to the screen's lower edge instead of stopping above it.
TEST_F(DeployedAds, TheItemPanelReachesTheScreensLowerEdgeUnderTheBanner) {
  ASSERT_TRUE(e->loadSceneNow("2.0.Gameplay"));
  Object& panel = *e->findByPath("Canvas/MainPanel/Grid Panel");
  // The parent is made active so that the panel is shown when it is located.
  e->findByPath("Canvas/MainPanel")->setActive(true);
  const auto hit = e->service<Ui>().locate(panel, {0, 0});
  ASSERT_TRUE(hit);
  EXPECT_LE(hit->box.toCanvas.transformPoint({hit->box.min.x, hit->box.min.y, 0}).y, 0.5f);
}

class LockedItem : public DeployedAds {
 protected:
  // The gameplay scene with its advertisements ready and Rozo's hair grid open.
  void openHair() {
    // A failed assertion here returns to the test with the lock still unset, so tests check the
    // pointer before using it.
    ASSERT_TRUE(e->loadSceneNow("2.0.Gameplay"));
    // The app-open ad comes up by itself and has to be closed first, because the SDK refuses to
    // open an ad while another is on screen.
    runUntil([&] { return adOnScreen(AdFormat::AppOpen); }, 3, "the app-open ad");
    closeAd();
    runUntil([&] { return sdk().isRewardedAdLoaded() && e->find("Hair Button"); }, 5, "the dressing room");
    ASSERT_TRUE(e->find("Hair Button")->getComponent<Button>()->press());
    e->frame(kFrame);
    lock = e->findByPath("Canvas/MainPanel/RozoItems/Hair Items/Anim/Item 4/Lock");
  }
  // Belongs to the current engine; after a boot() it is stale until openHair() finds it again.
  Object* lock = nullptr;
};

TEST_F(LockedItem, ARewardUnlocksTheItemForGood) {
  openHair();
  ASSERT_NE(lock, nullptr);
  ASSERT_TRUE(lock->activeInHierarchy());
  const std::string key = lock->getComponent<RewardedButton>()->prefName;
  ASSERT_TRUE(lock->getComponent<Button>()->press());
  runUntil([&] { return sdk().screen().covered; }, 1, "the rewarded ad");
  // The reward arrives while the ad still covers the screen, and the lock must go before the ad is
  // closed.
  runUntil([&] { return sdk().screen().rewardEarned; }, 10, "the reward");
  e->frame(kFrame);
  EXPECT_FALSE(lock->activeSelf());
  EXPECT_EQ(e->service<StoredSettings>().getInt(key), 1);
  closeAd();

  // After a restart the lock is gone the moment its grid shows.
  boot();
  // Also replaces the lock pointer, which belonged to the engine before the restart.
  openHair();
  // Proves the item's path is right, so a null lock below means the lock is gone and not that the
  // path was mistyped.
  ASSERT_NE(e->findByPath("Canvas/MainPanel/RozoItems/Hair Items/Anim/Item 4"), nullptr);
  EXPECT_TRUE(lock == nullptr || !lock->activeSelf()) << "the lock is inactive";
}

TEST_F(LockedItem, ClosingTheAdEarlyLeavesItLockedAndShowingTheGridAgainAsksOncePerPress) {
  openHair();
  ASSERT_NE(lock, nullptr);
  const std::string key = lock->getComponent<RewardedButton>()->prefName;
  ASSERT_TRUE(lock->getComponent<Button>()->press());
  runUntil([&] { return sdk().screen().covered; }, 1, "the rewarded ad");
  // Long enough for the ad to be showing, but closed before a reward is earned.
  testing_support::runSeconds(*e, 1);
  closeAd();
  EXPECT_TRUE(lock->activeInHierarchy());
  // The key must be absent altogether, not merely stored as 0.
  EXPECT_FALSE(e->service<StoredSettings>().hasKey(key));

  // Another category and back: the lock is enabled again.
  ASSERT_TRUE(e->find("Eyes Button")->getComponent<Button>()->press());
  e->frame(kFrame);
  ASSERT_TRUE(e->find("Hair Button")->getComponent<Button>()->press());
  // Both kinds ready, so a second ask from one press would show itself as a refused open.
  runUntil([&] { return sdk().rewardedInterstitial().isLoaded() && sdk().rewardedVideo().isLoaded() &&
                        lock->activeInHierarchy(); },
           5, "both rewarded kinds again");
  // Drops the lines from the first opening, so the counts below belong to the second press alone.
  cap.clear();
  ASSERT_TRUE(lock->getComponent<Button>()->press());
  testing_support::runSeconds(*e, 0.5);
  EXPECT_TRUE(sdk().screen().covered);
  EXPECT_EQ(cap.count("[Yodo1 Mas] OnRewardAdOpenFailedEvent event received with error: code: 3002, message: Another "
                      "ad is on screen"),
            0u);
  // Either rewarded kind may answer the press, so the two counts are added and exactly one opening
  // is expected.
  EXPECT_EQ(cap.count("[Yodo1 Mas] OnRewardedInterstitialAdOpenedEvent event received") +
                cap.count("[Yodo1 Mas] OnRewardAdOpenedEvent event received"),
            1u);
}

}  // namespace
