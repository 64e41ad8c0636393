/*
 * Tests the ads manager from scene settings to visible effect: how stored choices load, when
 * requests are refused or dropped, and how the consent dialog and the timed splash switch hold
 * back or release what follows. Most tests build a scene with managerScene, load it into an engine
 * and reach the manager through AdsManager::Instance. When consent is to be shown, the manager
 * copies the dialog template into the scene, the slider and Continue button call ConsentManager,
 * and pressing Continue gives the manager the age and lets it go on. The last test checks a
 * provider whose operations all throw.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ads/AdmobMediationAdsProvider.h"
#include "ads/AdsManager.h"
#include "ads/ConsentManager.h"
#include "ads/YodoAdsProvider.h"
#include "platform/adsim/ad_sdk.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/services/device.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_graphics.h"
#include "test_support.h"

using namespace plat;
using testing_support::runSeconds;
using testing_support::TempDir;

namespace {

using Account = AdsManager::Account;

// A manager object with the given settings lines, and the consent dialog
// template it copies.
std::string managerScene(const std::string& settings, const std::string& marker = "Here") {
  // The settings follow the component header directly, so each line sets a field of the manager.
  // The marker becomes an extra root node by which a test can tell which scene's contents are
  // present. The dialog is only a template, so settings that show consent must also name it in
  // consentDialogue.
  return "[node name=\"AdsManager\"]\n[component type=\"AdsManager\"]\n" + settings +
         "\n[node name=\"" + marker + "\"]\n" + R"(
[node name="ConsentDialog" template=true]
[component type="Canvas"]
[component type="ConsentManager"]
ageCounter = node("ConsentDialog/Age")
continueButton = node("ConsentDialog/Continue")
consentDialogue = node("ConsentDialog")
[node name="Slider" parent="ConsentDialog"]
[component type="RectTransform"]
[component type="Slider"]
maxValue = 18
onValueChanged = [call("ConsentDialog", "ConsentManager.OnSliderValueChange")]
[node name="Age" parent="ConsentDialog"]
[component type="RectTransform"]
[component type="Text"]
[node name="Continue" parent="ConsentDialog"]
[component type="RectTransform"]
[component type="Button"]
interactable = false
onClick = [call("ConsentDialog", "ConsentManager.OnConsentButtonPressed")]
)";
}

class AdsManagerTest : public ::testing::Test {
 protected:
  // Leaves am pointing at the live manager. The assertions return from this function only, so a
  // test that calls it goes on after a failure here.
  void load(const std::string& settings) {
    ASSERT_TRUE(e.loadSceneFromText(managerScene(settings), "ads.scene", "Ads"));
    am = AdsManager::Instance.tryGet();
    ASSERT_NE(am, nullptr);
  }

  // Declared before e because configIn reads it while e is being built. Members are destroyed in
  // reverse, so the folder also outlives the engine.
  TempDir dir;
  Engine e{testing_support::configIn(dir)};
  AdsManager* am = nullptr;
};

TEST_F(AdsManagerTest, AFreshManagerHasTheDocumentedDefaults) {
  // No settings lines, so the fields keep the values the class gives them.
  load("");
  EXPECT_EQ(am->yodoAdGooglePlayPrivacyPolicyAccount, AdsManager::YodoAdsGooglePlayPrivacyPolicyAccount::Varnel);
  EXPECT_EQ(am->yodoAdAppStorePrivacyPolicyAccount, AdsManager::YodoAdsAppStorePrivacyPolicyAccount::Account1);
  EXPECT_EQ(am->customYodoAdPrivacyPolicy, "");
  EXPECT_TRUE(am->enableYodoAppOpenAD);
  EXPECT_EQ(am->accountName, Account::None);
  EXPECT_EQ(am->gameBanner, AdsManager::GameBanner::AutoInitialize);
  EXPECT_EQ(am->bannerPlacement, AdsManager::BannerPlacement::Bottom);
  EXPECT_EQ(am->splashSceneSwitch, AdsManager::SplashSceneSwitcher::Disable);
  EXPECT_EQ(am->splashSceneSwitchTime, 6);
  EXPECT_EQ(am->userConsent, AdsManager::UserConsent::None);
  EXPECT_FALSE(am->isSceneSwitchedForAppOpen);
  EXPECT_EQ(am->privacyPolicyLink, "");
  EXPECT_EQ(am->termOfUseLink, "");
  EXPECT_EQ(am->GetUserCurrentAge(), 0);
}

// The number a scene stores for each choice; names read the same.
struct StoredChoice {
  // A complete settings line, which is both loaded into the scene and used to find the field to
  // read back.
  const char* line;
  int expected;
};

void PrintTo(const StoredChoice& c, std::ostream* os) { *os << c.line; }

// Takes the text before the first space as the field name, so "bannerPlacement = \"Top\"" reads
// bannerPlacement. A name that matches no branch falls through to the app store policy account, so
// a new field in the table needs a branch of its own.
int storedNumber(const AdsManager& m, const std::string& line) {
  const std::string field = line.substr(0, line.find(' '));
  if (field == "accountName") return static_cast<int>(m.accountName);
  if (field == "splashSceneSwitch") return static_cast<int>(m.splashSceneSwitch);
  if (field == "bannerPlacement") return static_cast<int>(m.bannerPlacement);
  if (field == "gameBanner") return static_cast<int>(m.gameBanner);
  if (field == "userConsent") return static_cast<int>(m.userConsent);
  if (field == "yodoAdGooglePlayPrivacyPolicyAccount") return static_cast<int>(m.yodoAdGooglePlayPrivacyPolicyAccount);
  return static_cast<int>(m.yodoAdAppStorePrivacyPolicyAccount);
}

// Adds the parameter through WithParamInterface because AdsManagerTest already derives from
// testing::Test, and TestWithParam would bring in a second copy of that base.
class StoredChoices : public AdsManagerTest, public ::testing::WithParamInterface<StoredChoice> {};

TEST_P(StoredChoices, SceneValuesMapToTheFixedNumbers) {
  // Consent shown keeps advertising from starting, whatever the line says.
  const std::string line = GetParam().line;
  // The rfind call with position 0 tests whether the line starts with "userConsent". Such a line
  // is loaded alone, since the added lines would set the same field a second time.
  load(line.rfind("userConsent", 0) == 0 ? line : line + "\nuserConsent = 0\nconsentDialogue = \"ConsentDialog\"");
  EXPECT_EQ(storedNumber(*am, line), GetParam().expected) << line;
}

// Names and plain numbers are both accepted, as the two GooglePlay rows show. The named gameBanner
// choices here start at 1, yet a stored 0 loads and stays 0.
INSTANTIATE_TEST_SUITE_P(
    Numbers, StoredChoices,
    ::testing::Values(StoredChoice{"accountName = 0", 0}, StoredChoice{"accountName = \"GooglePlay\"", 0},
                      StoredChoice{"accountName = \"AppStore\"", 1}, StoredChoice{"accountName = \"Amazon\"", 2},
                      StoredChoice{"accountName = \"None\"", 3}, StoredChoice{"splashSceneSwitch = \"Enable\"", 0},
                      StoredChoice{"splashSceneSwitch = \"Disable\"", 1}, StoredChoice{"bannerPlacement = \"Top\"", 0},
                      StoredChoice{"bannerPlacement = \"Bottom\"", 1},
                      StoredChoice{"gameBanner = \"AutoInitialize\"", 1},
                      StoredChoice{"gameBanner = \"ManualInitialize\"", 2}, StoredChoice{"gameBanner = \"Disable\"", 3},
                      StoredChoice{"gameBanner = 0", 0}, StoredChoice{"userConsent = \"None\"", 1},
                      StoredChoice{"yodoAdGooglePlayPrivacyPolicyAccount = \"Quorrin\"", 1},
                      StoredChoice{"yodoAdGooglePlayPrivacyPolicyAccount = \"Mellick\"", 2},
                      StoredChoice{"yodoAdGooglePlayPrivacyPolicyAccount = \"AddManually\"", 3},
                      StoredChoice{"yodoAdAppStorePrivacyPolicyAccount = \"Account2\"", 1},
                      StoredChoice{"yodoAdAppStorePrivacyPolicyAccount = \"Account3\"", 2},
                      StoredChoice{"yodoAdAppStorePrivacyPolicyAccount = \"AddManually\"", 3}));

// A misspelt choice makes the whole load return false instead of falling back to a default.
TEST_F(AdsManagerTest, AnUnknownChoiceNameRefusesTheSceneWithOneLine) {
  log::Capture cap;
  EXPECT_FALSE(e.loadSceneFromText(managerScene("accountName = \"Google\""), "bad.scene", "Bad"));
  ASSERT_EQ(cap.errors().size(), 1u);
  EXPECT_NE(cap.errors()[0].find("unknown choice \"Google\""), std::string::npos) << cap.errors()[0];
}

TEST_F(AdsManagerTest, WithAccountNoneEveryRequestIsRefusedWithAnErrorLine) {
  load("accountName = \"None\"\nuserConsent = \"ShowConsent\"\nconsentDialogue = \"ConsentDialog\"");
  // Starts after the load, so only the eight calls below can add lines: one refusal for each,
  // including the two checks that return false.
  log::Capture cap;
  am->ShowInterstitial();
  am->ShowBanner();
  am->ShowRewardAd();
  EXPECT_FALSE(am->CheckInterstitialIsAvailable());
  EXPECT_FALSE(am->CheckRewardIsAvailable());
  am->DestroyBanner();
  am->HideBanner();
  am->ShowHideBanner();
  EXPECT_EQ(cap.errors(), std::vector<std::string>(8, "No Account Selected!"));
  EXPECT_EQ(cap.lines().size(), 8u) << "nothing but the refusals";

  cap.clear();
  am->OnConsentUser(true, 12);
  EXPECT_EQ(cap.errors(), std::vector<std::string>{"No Account Selected!"});
  EXPECT_EQ(am->GetUserCurrentAge(), 0) << "the age is not kept when refused";
  EXPECT_EQ(am->adsProvider(), nullptr);

  cap.clear();
  // No refusal is logged here although the account is still None, so the consent flag must be
  // looked at before the account.
  am->OnConsentUser(false, 12);
  EXPECT_TRUE(cap.lines().empty()) << "a false consent is ignored without a message";
}

TEST_F(AdsManagerTest, ASecondManagerRemovesItsOwnObjectAndTheFirstSettingsStay) {
  load("accountName = \"AppStore\"\nsplashSceneSwitchTime = 7");
  // The second scene differs in account, delay and marker, so the checks below can tell whose
  // values survived.
  ASSERT_TRUE(e.loadSceneFromText(managerScene("accountName = \"GooglePlay\"\nsplashSceneSwitchTime = 9", "There"),
                                  "again.scene", "Again"));
  // Gives the engine some frames to finish removing the second manager's object.
  runSeconds(e, 0.1);
  EXPECT_TRUE(AdsManager::Instance.is(am));
  EXPECT_EQ(am->accountName, Account::AppStore);
  EXPECT_EQ(am->splashSceneSwitchTime, 7);
  std::vector<AdsManager*> managers;
  for (const auto& root : e.roots())
    if (!root->destroyed())
      for (AdsManager* m : root->getComponents<AdsManager>()) managers.push_back(m);
  EXPECT_EQ(managers, std::vector<AdsManager*>{am});
  EXPECT_NE(e.find("There"), nullptr) << "the rest of the later scene is there";
}

TEST_F(AdsManagerTest, RequestsBeforeAdvertisingStartsAreAnsweredFalseOrDropped) {
  // An account is chosen but the dialog is left unanswered, so no provider exists yet. That
  // separates this case from the None account: the requests are dropped without an error line.
  load("accountName = 0\nuserConsent = \"ShowConsent\"\nconsentDialogue = \"ConsentDialog\"");
  ASSERT_EQ(am->adsProvider(), nullptr);
  log::Capture cap;
  EXPECT_FALSE(am->CheckInterstitialIsAvailable());
  EXPECT_FALSE(am->CheckRewardIsAvailable());
  // The callbacks fail the test if they run, so a dropped request must not report back either,
  // even during the half second of frames below.
  am->ShowInterstitial([](const std::string&) { ADD_FAILURE(); });
  am->ShowRewardAd([](const std::string&) { ADD_FAILURE(); });
  am->ShowBannerAtTop();
  am->HideBanner();
  am->ShowHideBanner();
  runSeconds(e, 0.5);
  EXPECT_TRUE(cap.errors().empty());
  // The banner was not shown, but the placement asked for is kept: it was Bottom by default and
  // ShowBannerAtTop changed it.
  EXPECT_EQ(am->bannerPlacement, AdsManager::BannerPlacement::Top);
}

// A stored consent number that names neither choice: no dialog and no advertising.
class UnnamedConsent : public AdsManagerTest, public ::testing::WithParamInterface<int> {};

TEST_P(UnnamedConsent, StartsNothing) {
  // Created before the load, unlike in the tests above, so a message logged while loading would
  // also break the empty check at the end.
  log::Capture cap;
  load("accountName = 0\nconsentDialogue = \"ConsentDialog\"\nuserConsent = " + std::to_string(GetParam()));
  // Confirms that the odd number was stored unchanged, so the checks below really run with it.
  ASSERT_EQ(static_cast<int>(am->userConsent), GetParam());
  runSeconds(e, 2);
  // The template is part of the scene text, but find does not return it. A result here would mean
  // that a copy had been made.
  EXPECT_EQ(e.find("ConsentDialog"), nullptr) << "no dialog";
  EXPECT_EQ(am->adsProvider(), nullptr);
  EXPECT_EQ(am->object().getComponent<YodoAdsProvider>(), nullptr);
  EXPECT_FALSE(e.service<AdSdk>().isInitialized());
  EXPECT_TRUE(cap.lines().empty());
}

// The other tests use 0 for showing consent and 1 for None, so these values lie above and below
// the named choices.
INSTANTIATE_TEST_SUITE_P(Numbers, UnnamedConsent, ::testing::Values(2, 7, -1));

// Supplies a two-scene build in which Menu follows Splash. The inherited e is built before SetUp
// writes these files, so the tests create their own engine afterwards and leave e without a scene,
// which means AdsManager::Instance refers to the manager in game.
class SplashSwitch : public AdsManagerTest {
 protected:
  void SetUp() override {
    dir.write("scenes/build_list.txt", "Splash\nMenu\n");
    dir.write("scenes/Menu.scene", "[node name=\"MenuRoot\"]\n");
  }
};

TEST_F(SplashSwitch, WithConsentNothingRunsUntilContinueAndTheDelayCountsFromThePress) {
  Engine game{testing_support::configIn(dir)};
  ASSERT_TRUE(game.loadSceneFromText(
      managerScene("accountName = 0\nuserConsent = 0\nsplashSceneSwitch = 0\nsplashSceneSwitchTime = 5\n"
                   "consentDialogue = \"ConsentDialog\""),
      "splash.scene", "Splash"));
  AdsManager* m = AdsManager::Instance.tryGet();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(game.find("ConsentDialog"), nullptr) << "the dialog is copied into the scene";
  EXPECT_FALSE(m->isInvoking("LoadMainScene"));
  // Longer than the five-second delay, so a timer started at load would already have switched the
  // scene.
  runSeconds(game, 8);
  EXPECT_EQ(game.activeSceneName(), "Splash") << "an unanswered dialog holds the switch";

  // Moving the slider off zero calls ConsentManager through onValueChanged and makes Continue
  // interactable. Without this step the press below would not succeed.
  game.findByPath("ConsentDialog/Slider")->getComponent<Slider>()->setValue(9);
  ASSERT_TRUE(game.findByPath("ConsentDialog/Continue")->getComponent<Button>()->press());
  EXPECT_EQ(m->GetUserCurrentAge(), 9);
  EXPECT_EQ(game.find("ConsentDialog"), nullptr) << "the dialog closes";
  EXPECT_TRUE(m->isInvoking("LoadMainScene"));
  // Counted from the press, 4.9 seconds is just short of the delay of 5, and the further 0.2 makes
  // 5.1 and passes it. The eight seconds spent on the dialog do not count.
  runSeconds(game, 4.9);
  EXPECT_EQ(game.activeSceneName(), "Splash");
  EXPECT_FALSE(m->isSceneSwitchedForAppOpen);
  runSeconds(game, 0.2);
  EXPECT_EQ(game.activeSceneName(), "Menu");
  EXPECT_TRUE(m->isSceneSwitchedForAppOpen);
  EXPECT_TRUE(AdsManager::Instance.is(m)) << "the manager survives the switch";
}

TEST_F(SplashSwitch, ASingleSceneBuildLoadsNothingButStillMarksTheSwitch) {
  // Replaces the list from SetUp before the engine is created, leaving no scene after Splash to
  // load.
  dir.write("scenes/build_list.txt", "Splash\n");
  Engine game{testing_support::configIn(dir)};
  // Without a userConsent line the default None applies, so no dialog holds the switch and the
  // delay runs from the load. The 5.1 seconds below therefore pass it.
  ASSERT_TRUE(game.loadSceneFromText(managerScene("accountName = 0\nsplashSceneSwitch = 0\nsplashSceneSwitchTime = 5"),
                                     "splash.scene", "Splash"));
  AdsManager* m = AdsManager::Instance.tryGet();
  runSeconds(game, 5.1);
  EXPECT_EQ(game.activeSceneName(), "Splash");
  // The marker node is still there, so the splash scene was neither replaced nor reloaded.
  EXPECT_NE(game.find("Here"), nullptr);
  EXPECT_TRUE(m->isSceneSwitchedForAppOpen);
}

// Slider value, label, whether continue can be pressed, age kept.
struct SliderCase {
  float value;
  const char* label;
  bool canContinue;
  int age;
};

void PrintTo(const SliderCase& c, std::ostream* os) { *os << "slider at " << c.value; }

class ConsentSlider : public AdsManagerTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(ConsentSlider, LabelButtonAndAgeFollowTheSlider) {
  // The dialog is copied during the load, so it can be found below without running a frame.
  load("accountName = 0\nuserConsent = 0\nconsentDialogue = \"ConsentDialog\"");
  Object* dialog = e.find("ConsentDialog");
  ASSERT_NE(dialog, nullptr);
  auto* consent = dialog->getComponent<ConsentManager>();
  auto* button = e.findByPath("ConsentDialog/Continue")->getComponent<Button>();
  EXPECT_FALSE(button->interactable()) << "continue starts greyed out";
  consent->OnSliderValueChange(3);  // a different state first, so every value below is a change
  consent->OnSliderValueChange(GetParam().value);
  EXPECT_EQ(e.findByPath("ConsentDialog/Age")->getComponent<Text>()->text(), GetParam().label);
  EXPECT_EQ(button->interactable(), GetParam().canContinue);
  EXPECT_EQ(consent->userAge(), GetParam().age);
}

INSTANTIATE_TEST_SUITE_P(Values, ConsentSlider,
                         ::testing::Values(SliderCase{0, "0 Year(s) old", false, 0},
                                           SliderCase{7.9f, "7.9 Year(s) old", true, 7},
                                           SliderCase{12, "12 Year(s) old", true, 12},
                                           SliderCase{0.5f, "0.5 Year(s) old", true, 0}));

TEST_F(AdsManagerTest, TheDialogLinksOpenTheManagersAddresses) {
  load("accountName = 0\nuserConsent = 0\nconsentDialogue = \"ConsentDialog\"\n"
       "privacyPolicyLink = \"https://a.example/p\"\ntermOfUseLink = \"https://a.example/t\"");
  auto* consent = e.find("ConsentDialog")->getComponent<ConsentManager>();
  // The handlers are called directly, since the test dialog has no link buttons. Terms come before
  // privacy here, and the expected list has the same order.
  consent->OnTermsOfUserButtonClicked();
  consent->OnPrivacyPolicyButtonClicked();
  EXPECT_EQ(e.service<Device>().openedUrls(),
            (std::vector<std::string>{"https://a.example/t", "https://a.example/p"}));
}

TEST(AdmobMediationAdsProvider, EveryOperationFailsAtOnce) {
  Engine e;
  auto& p = e.createObject("Admob").addComponent<AdmobMediationAdsProvider>();
  // The calls go through the interface, the way a manager would reach a provider. The lambdas hold
  // this reference, so they must not outlive the engine that owns the component.
  IAdsProvider& ip = p;
  const std::vector<std::function<void()>> ops = {
      [&] { ip.Initialize(); },
      [&] { ip.ShowBannerAd({}, {}, {}); },
      [&] { ip.ShowInterstitialAd({}, {}, {}); },
      [&] { ip.ShowRewardedAd({}, {}, {}); },
      [&] { ip.LoadBannerAD(); },
      [&] { ip.LoadInterstitialAD(); },
      [&] { ip.LoadRewardedAD(); },
      [&] { ip.LoadAppOpenAD(); },
      [&] { ip.CheckRewardIsAvailable(); },
      [&] { ip.CheckInterstitialIsAvailable(); },
      [&] { ip.CheckBannerIsAvailable(); },
      [&] { ip.HideBanner(); },
      [&] { ip.ShowHideBanner(); },
      [&] { ip.DestroyBanner(); },
  };
  // Each operation gets its own expectation, so one that does not throw is reported by its index
  // and the rest still run.
  for (size_t i = 0; i < ops.size(); ++i) EXPECT_THROW(ops[i](), NotImplementedError) << "operation " << i;
}

}  // namespace
