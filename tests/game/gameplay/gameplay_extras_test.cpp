// The dressing room's extras on the real scene: colour swatches, places and
// surprise me. None is a category choice: the tap counter, the changed flags
// and the advertisement breaks stand as they were.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "gameplay/Backdrops.h"
#include "gameplay/DressingExtras.h"
#include "gameplay/ItemColours.h"
#include "gameplay/SurpriseOutfit.h"
#include "gameplay_fixture.h"
#include "platform/adsim/ad_sdk.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/ui/input.h"

using namespace testing_support;

namespace {

// The table argument that landedItem, chosen, choose, slot and colourwayCount take first in these
// tests. The category index passed after it counts into gc->rozoData.
constexpr int kRozo = 0;

// The scene with interstitials that fill at once and no app-open ad; the
// extras are out from the start.
class Extras : public GameplaySceneTest {
 public:
  // For the cases' tables, which act from outside.
  using GameplaySceneTest::at;
  using GameplaySceneTest::gc;
  using GameplaySceneTest::press;
  using GameplaySceneTest::run;
  using GameplaySceneTest::waitFor;

 protected:
  // A fatal failure inside start() counts as one in SetUp, so gtest then skips the test body
  // instead of running it on a half-built scene.
  void SetUp() override { start(5); }

 public:
  // Builds a new engine and fetches the fixture's pointers again, so a test may call it midway to
  // play another seed. References and raw pointers taken from the scene before the call must not
  // be used after it.
  void start(uint64_t seed) {
    // The switch's choice outlives a scene load, so it is cleared before loading; otherwise the
    // check below that the extras start out could fail after a test that switched them off.
    DressingExtras::forgetChoice();
    plat::EngineConfig c = gameConfig(dir);
    // The seed goes in through the config, so it has to be set before the engine is constructed.
    c.seed = seed;
    engine = std::make_unique<plat::Engine>(c);
    plat::AdNetworkProfile profile;
    profile.appOpen.fill = false;
    profile.interstitial.latency = 0.1;
    engine->service<plat::AdSdk>().setProfile(profile);
    ASSERT_TRUE(engine->loadSceneNow("2.0.Gameplay"));
    gc = engine->findByPath("GameplayController")->getComponent<GameplayController>();
    ASSERT_TRUE(waitFor([&] { return at("Canvas/MainPanel").activeSelf(); }, 5));
    run(0.5);
    ASSERT_TRUE(at("Canvas/MainPanel/Extras/Controls").activeInHierarchy()) << "the extras start out";
    colours = &at("Canvas/MainPanel/Extras/Controls/Swatches").require<ItemColours>();
    backdrops = &at("Backdrops").require<Backdrops>();
    surprise = &at("Canvas/MainPanel/Extras").require<SurpriseOutfit>();
  }

 protected:
  // Clears the choice again, so that a test which ends early with the extras switched off does not
  // hand that on to the next one.
  void TearDown() override { DressingExtras::forgetChoice(); }

 public:
  // Gives the position in gc->rozoData. An unknown name throws, which ends the test there instead
  // of letting a made-up index reach the calls that take one.
  int index(const std::string& name) const {
    for (size_t i = 0; i < gc->rozoData.size(); ++i)
      if (gc->rozoData[i].itemName == name) return static_cast<int>(i);
    throw std::runtime_error("no category " + name);
  }
  // The reference points into the controller's own table, so it shows later changes but is good
  // only until the next start().
  itemsData& rozo(const std::string& name) { return gc->rozoData.at(static_cast<size_t>(index(name))); }
  // Opens a category and lands one of its items as a player would.
  void land(const std::string& name, int item) {
    // The item number counts from 0 in the object's name, as it does in itemSprites. The runs
    // between the presses give the grid time to open and the item time to land.
    press(rozoCategory(index(name)));
    run(0.3);
    press(at("Canvas/MainPanel/RozoItems/" + capitalised(name) + " Items/Anim/Item " + std::to_string(item)));
    run(1.2);
  }
  // Turns a category's name into the form its grid object uses: "hair" gives "Hair Items". The
  // cast is needed because toupper is undefined for negative char values.
  static std::string capitalised(std::string s) {
    s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
  }
  // Takes a colourway number from 0, while the objects are named from 1: swatch(2) is "Colour 3".
  // In a swatch, child 0 carries the picture and child 1 the tick.
  plat::Object& swatch(int k) { return at("Canvas/MainPanel/Extras/Controls/Swatches/Row/Colour " + std::to_string(k + 1)); }
  // Copies the flags of both tables in a fixed order, so a snapshot from before can be compared
  // with one from after by ==.
  std::vector<bool> changedFlags() {
    std::vector<bool> out;
    for (auto* table : {&gc->rozoData, &gc->ruravData})
      for (const itemsData& c : *table) out.push_back(c.ischanged);
    return out;
  }

  ItemColours* colours = nullptr;
  Backdrops* backdrops = nullptr;
  SurpriseOutfit* surprise = nullptr;
};

// One row of the table: the name becomes the test's suffix, so it must be unique and made of
// letters and digits, and use presses whatever the extra needs.
struct ExtraCase {
  const char* name;
  std::function<void(Extras&)> use;
};
// gtest finds this by argument-dependent lookup, so it must stay in ExtraCase's namespace.
// Failures then show the name instead of raw bytes.
void PrintTo(const ExtraCase& c, std::ostream* os) { *os << c.name; }

class EachExtra : public Extras, public ::testing::WithParamInterface<ExtraCase> {};

// Two taps in, the next is the third: an extra in between must neither count
// nor bring a break, and the third tap must still bring its break.
TEST_P(EachExtra, LeavesTheTapCounterTheChangedFlagsAndTheBreaksAsTheyWere) {
  land("hair", 3);
  // The hair's grid again: its landed item keeps the swatches out.
  press(rozoCategory(index("hair")));
  run(0.5);
  // The starting point the rest depends on: of the three presses so far two have counted, so the
  // next category press makes 3.
  ASSERT_EQ(gc->clickedCounter, 2);
  // Without a filled interstitial, the absence of a break after the extra would prove nothing.
  ASSERT_TRUE(AdsManager::Instance->CheckInterstitialIsAvailable());
  const std::vector<bool> flags = changedFlags();
  // Opened before the extra is used and kept through the third tap, so the count of 1 at the end
  // covers both.
  plat::log::Capture log;
  GetParam().use(*this);
  // Surprise me works over many frames, so the checks wait until it has finished and tempObj is
  // inactive again.
  ASSERT_TRUE(waitFor([&] { return !surprise->dressing() && !gc->tempObj->object().activeSelf(); }, 20));
  EXPECT_EQ(gc->clickedCounter, 2);
  EXPECT_EQ(changedFlags(), flags);
  // rfind with position 0 can match only at the start of the line, so this is a test for the
  // prefix.
  for (const std::string& line : log.texts()) EXPECT_NE(line.rfind("Yes Ads", 0), 0u) << line;
  EXPECT_FALSE(at("AdPanel").activeSelf());
  EXPECT_FALSE(at("Canvas/MainPanel/DoneButton").activeSelf());
  press(rozoCategory(index("bag")));
  EXPECT_EQ(gc->clickedCounter, 3);
  EXPECT_EQ(log.count("Yes Ads : 3"), 1u);
  EXPECT_TRUE(at("AdPanel").activeSelf()) << "the third tap brings its break";
}

INSTANTIATE_TEST_SUITE_P(
    Extras, EachExtra,
    ::testing::Values(ExtraCase{"Swatch", [](Extras& t) { t.press(t.swatch(2)); }},
                      ExtraCase{"Backdrop", [](Extras& t) {
                                  t.press(t.at("Canvas/MainPanel/Extras/Controls/BackdropButton"));
                                  t.press(t.at("Backdrops/Picker/Garden"));
                                }},
                      ExtraCase{"Surprise", [](Extras& t) {
                                  t.press(t.at("Canvas/MainPanel/Extras/Controls/SurpriseButton"));
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Extras, TheSwitchedOffExtrasStayAwayInTheNextRoundAndTheSwitchSaysSo) {
  press(at("Canvas/MainPanel/SettingsButton"));
  at("SettingsPanel/Panel/Extras/ExtrasSwitch").require<plat::Toggle>().setIsOn(false);
  press(at("SettingsPanel/Panel/CloseButton"));
  EXPECT_FALSE(at("Canvas/MainPanel/Extras/Controls").activeInHierarchy());
  // Loads the scene in the same engine instead of calling start(), which would forget the choice
  // under test. The fixture's pointers were fetched from the earlier scene, so from here on
  // objects are looked up with at().
  ASSERT_TRUE(engine->loadSceneNow("2.0.Gameplay"));
  ASSERT_TRUE(waitFor([&] { return at("Canvas/MainPanel").activeSelf(); }, 5));
  EXPECT_FALSE(at("Canvas/MainPanel/Extras/Controls").activeInHierarchy());
  press(at("Canvas/MainPanel/SettingsButton"));
  auto& toggle = at("SettingsPanel/Panel/Extras/ExtrasSwitch").require<plat::Toggle>();
  EXPECT_FALSE(toggle.isOn());
  toggle.setIsOn(true);
  EXPECT_TRUE(at("Canvas/MainPanel/Extras/Controls").activeInHierarchy());
}

TEST_F(Extras, TheSwatchesComeWithALandedItemAndShowItInEachColourway) {
  EXPECT_FALSE(swatch(0).activeInHierarchy()) << "no item landed yet";
  press(rozoCategory(index("hair")));
  run(0.3);
  EXPECT_FALSE(swatch(0).activeInHierarchy()) << "the hair worn from the start has not landed";
  land("hair", 3);
  // The count includes colourway 0, the item's own drawing, so valid choices run from 0 to 5.
  ASSERT_EQ(colours->colourwayCount(kRozo, index("hair"), 3), 6);
  std::vector<std::shared_ptr<plat::Sprite>> thumbs;
  for (int k = 0; k < 6; ++k) {
    ASSERT_TRUE(swatch(k).activeInHierarchy()) << k;
    thumbs.push_back(swatch(k).child(0)->require<plat::Image>().sprite());
    ASSERT_NE(thumbs.back(), nullptr);
    // Compares each picture with those before it, so all 15 pairs of the six are checked.
    for (int j = 0; j < k; ++j) EXPECT_NE(thumbs[static_cast<size_t>(j)], thumbs.back()) << j << " and " << k;
  }
  // Held by reference, so the same variable shows the slot's new picture after the press below.
  const auto& slotThumb = at("Canvas/MainPanel/RozoItems/Hair Items/Anim/Item 3/Thumb").require<plat::Image>();
  EXPECT_EQ(thumbs[0], slotThumb.sprite()) << "Colour 1 is the item's own drawing";
  press(swatch(4));
  EXPECT_EQ(slotThumb.sprite(), thumbs[4]) << "the item's slot shows its colourway";
  EXPECT_TRUE(swatch(4).child(1)->activeSelf()) << "the chosen swatch wears the tick";
  EXPECT_FALSE(swatch(0).child(1)->activeSelf());
  press(rozoCategory(index("shoes")));
  run(0.1);
  EXPECT_FALSE(swatch(0).activeInHierarchy()) << "nothing landed from the shoes yet";
}

TEST_F(Extras, ASwatchRecoloursTheItemAndItsBackHairAndTheItemKeepsItsColourway) {
  land("hair", 3);
  itemsData& hair = rozo("hair");
  // Copied before any swatch is pressed, because the table's entry follows the chosen colourway;
  // read later it would no longer be the original drawing.
  const auto own = hair.itemSprites[3];
  const auto ownBack = gc->backHairSprites[3];
  ASSERT_EQ(hair.itemRender->sprite(), own);
  ASSERT_EQ(gc->backHairRender->sprite(), ownBack);
  press(swatch(3));
  const auto recoloured = hair.itemRender->sprite();
  EXPECT_NE(recoloured, own);
  EXPECT_NE(gc->backHairRender->sprite(), ownBack) << "the back hair follows its hairstyle";
  EXPECT_FLOAT_EQ(recoloured->width(), own->width());
  EXPECT_EQ(colours->chosen(kRozo, index("hair"), 3), 3);
  // A short run catches the pop while the scale is still above 1; the longer one after it lets the
  // scale settle back to exactly 1.
  run(0.05);
  EXPECT_GT(hair.itemRender->object().localScale().x, 1.0f) << "a small pop";
  run(0.5);
  EXPECT_FLOAT_EQ(hair.itemRender->object().localScale().x, 1.0f);
  // Another hairstyle, then this one again: it comes back in its colourway.
  land("hair", 1);
  EXPECT_NE(hair.itemRender->sprite(), recoloured);
  land("hair", 3);
  EXPECT_EQ(hair.itemRender->sprite(), recoloured);
  press(swatch(0));
  EXPECT_EQ(hair.itemRender->sprite(), own);
  EXPECT_EQ(gc->backHairRender->sprite(), ownBack);
}

TEST_F(Extras, TakingTheItemOffPutsTheSwatchesAwayTillTheNextLanding) {
  land("hair", 3);
  press(swatch(2));
  ASSERT_TRUE(swatch(0).activeInHierarchy());
  press(at("Canvas/MainPanel/RozoItems/Hair Items/Anim/TakeOffButton"));
  run(0.05);
  EXPECT_FALSE(swatch(0).activeInHierarchy());
  land("hair", 3);
  EXPECT_TRUE(swatch(0).activeInHierarchy());
  // The choice is stored per item and does not depend on the item being worn, so landing it again
  // brings back colourway 2 and its tick.
  EXPECT_EQ(colours->chosen(kRozo, index("hair"), 3), 2) << "the item kept its colourway";
  EXPECT_TRUE(swatch(2).child(1)->activeSelf());
}

TEST_F(Extras, AMalformedSwapInTheScenesPalettesIsSaidAndLeftOutAndTheRestStillRecolours) {
  const int wings = index("wings");
  const std::string good = "ffffff>000000";
  // The bar separates colourways and the space separates swaps within one. The first colourway
  // loses "nonsense" but keeps its good swap, so two remain, and with the own drawing the count is
  // 3.
  colours->rozo.at(static_cast<size_t>(wings)).palettes.at(1) = "nonsense " + good + "|" + good;
  plat::log::Capture log;
  EXPECT_EQ(colours->colourwayCount(kRozo, wings, 1), 3);
  EXPECT_EQ(log.count("ItemColours: \"nonsense\" is no colour swap (aabbcc>ddeeff); it is left out"), 1u);
  colours->choose(kRozo, wings, 1, 2, false);
  EXPECT_EQ(colours->chosen(kRozo, wings, 1), 2);
  // With a count of 3 the valid numbers are 0 to 2, so 3 is the first one refused.
  colours->choose(kRozo, wings, 1, 3, false);
  EXPECT_EQ(colours->chosen(kRozo, wings, 1), 2) << "no colourway 3: nothing changes";
  EXPECT_EQ(log.count("ItemColours: item 1 of \"wings\" has no colourway 3"), 1u);
}

TEST_F(Extras, TheClosedEyesFollowTheirEyesColourway) {
  land("eyes", 2);
  const auto closed = gc->closeeyesrender->sprite();
  press(swatch(1));
  EXPECT_NE(gc->closeeyesrender->sprite(), closed);
  // The table's entry is replaced along with the renderer's sprite, so both must agree.
  EXPECT_EQ(gc->CloseeyeSprites[2], gc->closeeyesrender->sprite());
}

TEST_F(Extras, ThePickerPutsThePlaceBehindTheCharactersAndCloses) {
  auto& background = at("Background").require<plat::SpriteRenderer>();
  const auto room = background.sprite();
  ASSERT_EQ(backdrops->places.size(), 4u);
  // The picker's bedroom is the room the scene starts in, carried on past the screen's sides.
  EXPECT_GT(backdrops->places.at(0)->width(), room->width());
  EXPECT_EQ(backdrops->places.at(0)->height(), room->height());
  press(at("Canvas/MainPanel/Extras/Controls/BackdropButton"));
  ASSERT_TRUE(at("Backdrops/Picker").activeInHierarchy());
  for (const char* place : {"Bedroom", "Garden", "Beach", "Stage"}) {
    const auto& picture = at(std::string("Backdrops/Picker/") + place).child(0)->require<plat::Image>();
    EXPECT_NE(picture.sprite(), nullptr) << place;
  }
  press(at("Backdrops/Picker/Stage"));
  EXPECT_EQ(background.sprite(), backdrops->places.at(3));
  EXPECT_FALSE(at("Backdrops/Picker").activeInHierarchy());
  // The back key closes the picker and leaves the place as it is.
  press(at("Canvas/MainPanel/Extras/Controls/BackdropButton"));
  // One frame lets the picker open before the key goes down, and the next one lets the scene take
  // up the key.
  engine->frame(1.0 / 60);
  engine->service<plat::Input>().keyDown(plat::Key::Escape);
  engine->frame(1.0 / 60);
  EXPECT_FALSE(at("Backdrops/Picker").activeInHierarchy());
  EXPECT_EQ(background.sprite(), backdrops->places.at(3));
  backdrops->Choose(0);
  EXPECT_EQ(background.sprite(), backdrops->places.at(0));
  // Moves away from place 0 first, so a refused Choose(4) that fell back to the first place would
  // show.
  backdrops->Choose(3);
  plat::log::Capture log;
  backdrops->Choose(4);
  EXPECT_EQ(background.sprite(), backdrops->places.at(3)) << "no such place changes nothing";
  EXPECT_EQ(log.count("Backdrops.Choose(4): there is no place 4"), 1u);
}

// What surprise me dressed: per Rozo category the item landed and its colourway.
std::vector<std::pair<int, int>> outfit(Extras& t) {
  std::vector<std::pair<int, int>> out;
  for (size_t c = 0; c < t.gc->rozoData.size(); ++c) {
    const int item = t.gc->landedItem(kRozo, static_cast<int>(c));
    out.emplace_back(item, item < 0 ? -1 : t.colours->chosen(kRozo, static_cast<int>(c), item));
  }
  return out;
}

// Plays one surprise from a fresh scene to its end. It returns a value, so it uses EXPECT
// throughout: gtest's ASSERT macros compile only in functions returning void.
std::vector<std::pair<int, int>> surprised(Extras& t, uint64_t seed) {
  t.start(seed);
  t.press(t.at("Canvas/MainPanel/Extras/Controls/SurpriseButton"));
  EXPECT_TRUE(t.surprise->dressing());
  EXPECT_TRUE(t.waitFor([&] { return !t.surprise->dressing(); }, 20));
  t.run(0.2);
  return outfit(t);
}

TEST_F(Extras, SurpriseWithTheSameSeedGivesTheSameOutfit) {
  const auto first = surprised(*this, 11);
  const auto second = surprised(*this, 11);
  EXPECT_EQ(first, second);
  size_t dressed = 0, recoloured = 0;
  for (auto [item, way] : first) {
    dressed += item >= 0;
    // Counts only real recolourings: 0 is the item's own drawing and -1 an empty category.
    recoloured += way > 0;
  }
  EXPECT_GE(dressed, 10u) << "every category but a dress or its top and bottom";
  EXPECT_GE(recoloured, 5u);
  EXPECT_NE(surprised(*this, 12), first) << "another seed, another outfit";
}

TEST_F(Extras, TheDonePoseEndsASurpriseUnderWayAndNothingLandsInThePhotoAfterIt) {
  press(at("Canvas/MainPanel/Extras/Controls/SurpriseButton"));
  // Long enough for the surprise to be under way, short enough that it has not finished.
  run(1.2);
  gc->DoneBtnClicked();
  const auto atDone = outfit(*this);
  // Gives any item still to come ample time to land, so an unchanged outfit means the surprise
  // really stopped.
  run(6);
  EXPECT_FALSE(surprise->dressing());
  EXPECT_EQ(outfit(*this), atDone);
  EXPECT_FALSE(gc->tempObj->object().activeSelf());
}

TEST_F(Extras, SurpriseDressesEachItemAsWornAndLeavesLockedItemsAlone) {
  const auto out = surprised(*this, 3);
  for (size_t c = 0; c < out.size(); ++c) {
    const itemsData& cat = gc->rozoData[c];
    const int item = out[c].first;
    if (item < 0) continue;
    // Holds for recoloured items too, since the table's entry carries the chosen colourway.
    EXPECT_EQ(cat.itemRender->sprite(), cat.itemSprites.at(static_cast<size_t>(item))) << cat.itemName;
    plat::Object& slot = *colours->slot(kRozo, static_cast<int>(c), item);
    for (size_t i = 0; i < slot.childCount(); ++i)
      EXPECT_FALSE(slot.child(i)->name() == "Lock" && slot.child(i)->activeSelf()) << cat.itemName << " " << item;
  }
  const bool dress = out[static_cast<size_t>(index("dress"))].first >= 0;
  const bool top = out[static_cast<size_t>(index("top"))].first >= 0;
  // The two are bools, so being unequal means exactly one is worn; neither would fail as well.
  EXPECT_NE(dress, top) << "a dress or a top, never both";
}

}  // namespace
