/*
 * Plays the dressing room through its controller and checks what an item tap does to the two
 * characters. A tap marks the category as changed and sends a flying sprite up from below the
 * screen; the part itself changes only when the sprite lands, about a second later. Many tests
 * therefore tap, run the engine for part or all of the flight, and then look at the renderers. The
 * cases in between cover a second tap, another category or another character chosen during the
 * flight.
 */
#include <gtest/gtest.h>

#include "gameplay_fixture.h"
#include "platform/log.h"
#include "platform/particles.h"

using namespace plat;
using testing_support::GameplaySceneTest;

namespace {

class Items : public GameplaySceneTest {
 protected:
  void SetUp() override {
    GameplaySceneTest::SetUp();
    run(2.5);  // after the intro
  }
  void openRozo(int category) {
    // The character is switched only when the other one is selected, because the category buttons
    // pressed next belong to one character.
    if (gc->selectedChar != 0) gc->MainBtnClicked(0);
    press(rozoCategory(category));
  }
  void openRurav(int category) {
    if (gc->selectedChar == 0) gc->MainBtnClicked(1);
    press(ruravCategory(category));
  }
  // Looks the category up by name, so the tests do not depend on the order of the list. An unknown
  // name throws instead of giving an index that fits nothing.
  int rozoIndex(const std::string& name) const {
    for (size_t i = 0; i < gc->rozoData.size(); ++i)
      if (gc->rozoData[i].itemName == name) return static_cast<int>(i);
    throw std::runtime_error("no category " + name);
  }
  itemsData& rozo(const std::string& name) { return gc->rozoData.at(static_cast<size_t>(rozoIndex(name))); }
  Object& flyer() { return gc->tempObj->object(); }
};

TEST_F(Items, AnItemJumpsFromBelowTheScreenInAnArcAndReplacesThePart) {
  openRozo(rozoIndex("hair"));
  itemsData& hair = rozo("hair");
  const Vec3 target = hair.itemRender->object().position();
  gc->ItemClicked(3);
  EXPECT_TRUE(flyer().activeSelf());
  EXPECT_EQ(gc->tempObj->sprite(), hair.itemSprites[3]);
  EXPECT_TRUE(hair.ischanged) << "marked at the tap";
  EXPECT_NE(hair.itemRender->sprite(), hair.itemSprites[3]);
  engine->frame(1.0 / 60);
  EXPECT_LT(flyer().position().y, -9);
  // Together with the single frame above this makes half a second, the middle of the flight.
  run(0.5 - 1.0 / 60);
  // Half way: the eased line (out-quad, 3/4 of the way) plus the jump power of 4.
  EXPECT_NEAR(flyer().position().y, -10 + 0.75f * (target.y + 10) + 4, 0.15);
  run(0.55);
  EXPECT_FALSE(flyer().activeSelf());
  EXPECT_EQ(hair.itemRender->sprite(), hair.itemSprites[3]);
  EXPECT_TRUE(hair.itemRender->enabled());
  const Object& hit = at("Hit_03");
  EXPECT_NEAR(hit.position().x, target.x, 1e-3);
  EXPECT_TRUE(hit.require<ParticleSystem>().isPlaying());
  EXPECT_TRUE(engine->findByPath("AudioManager/TaskSource")->require<AudioSource>().isPlaying());
}

TEST_F(Items, FlyingSortingOrders) {
  openRozo(0);
  gc->ItemClicked(1);
  EXPECT_EQ(gc->tempObj->sortingOrder(), -9) << "Rozo's category 0 flies behind her";
  openRozo(5);
  gc->ItemClicked(1);
  EXPECT_EQ(gc->tempObj->sortingOrder(), 200);
  openRurav(0);
  gc->ItemClicked(1);
  EXPECT_EQ(gc->tempObj->sortingOrder(), 200);
}

TEST_F(Items, ASecondTapDuringAFlightAbandonsTheFirst) {
  openRozo(rozoIndex("shoes"));
  itemsData& shoes = rozo("shoes");
  gc->ItemClicked(2);
  run(0.6);
  openRozo(rozoIndex("necklace"));
  gc->ItemClicked(4);
  // 1.2 seconds after the first tap, the first flight would be over. The flyer is still active
  // only because the second tap started the flight again 0.6 seconds ago.
  run(0.6);
  EXPECT_TRUE(flyer().activeSelf()) << "the second flight started from below again";
  run(0.5);
  EXPECT_NE(shoes.itemRender->sprite(), shoes.itemSprites[2]) << "the first item never lands";
  EXPECT_TRUE(shoes.ischanged);
  EXPECT_EQ(rozo("necklace").itemRender->sprite(), rozo("necklace").itemSprites[4]);
}

TEST_F(Items, TheLandingUsesTheCategoryOpenWhenItLands) {
  openRozo(rozoIndex("earrings"));
  gc->ItemClicked(2);
  run(0.3);
  // The item number is kept from the tap but the category is read at the landing, so earring 2
  // arrives as glasses 2.
  openRozo(rozoIndex("glasses"));  // same character, other category, mid-flight
  run(1);
  EXPECT_EQ(rozo("glasses").itemRender->sprite(), rozo("glasses").itemSprites[2]);
  EXPECT_FALSE(rozo("earrings").itemRender->enabled());
}

TEST_F(Items, SwitchingCharacterDuringAFlightKeepsWhoReceivesIt) {
  openRurav(0);  // Rurav's eyes
  // Held by reference, so the checks after the landing still look at Rurav's eyes although Rozo is
  // selected by then.
  itemsData& eyes = gc->ruravData[0];
  gc->ItemClicked(3);
  run(0.3);
  gc->MainBtnClicked(0);
  log::Capture cap;
  while (flyer().activeSelf()) engine->frame(1.0 / 60);
  // Shown at the landing; the scene's blink animation takes them over after.
  EXPECT_EQ(eyes.itemRender->sprite(), eyes.itemSprites[3]);
  EXPECT_EQ(gc->buddycloseeyesreneer->sprite(), gc->RuravCloseeyeSprites[3]);
  EXPECT_TRUE(gc->buddycloseeyesreneer->enabled());
  EXPECT_TRUE(cap.contains("changing"));
}

TEST_F(Items, BackHairComesAndGoesWithTheHairstyle) {
  ASSERT_GE(gc->hasBackHair.size(), 1u);
  const int with = gc->hasBackHair[0];
  int without = -1;
  // Keeps the last style that is not in the back hair list. It stays at -1 if every style has back
  // hair, which the assertion below catches.
  for (int i = 0; i < static_cast<int>(rozo("hair").itemSprites.size()); ++i)
    if (std::find(gc->hasBackHair.begin(), gc->hasBackHair.end(), i) == gc->hasBackHair.end()) without = i;
  ASSERT_GE(without, 0);
  openRozo(rozoIndex("hair"));
  gc->ItemClicked(with);
  run(1.1);
  EXPECT_TRUE(gc->backHairRender->enabled());
  EXPECT_EQ(gc->backHairRender->sprite(), gc->backHairSprites[static_cast<size_t>(with)]);
  gc->ItemClicked(without);
  run(1.1);
  EXPECT_FALSE(gc->backHairRender->enabled());
}

TEST_F(Items, DressesHideTopsAndBottomsAndBringTheirLowerPart) {
  itemsData& dress = rozo("dress");
  ASSERT_FALSE(gc->hasfrockdown.empty());
  const int longDress = gc->hasfrockdown[0];
  int shortDress = -1;
  for (int i = 0; i < static_cast<int>(dress.itemSprites.size()); ++i)
    if (std::find(gc->hasfrockdown.begin(), gc->hasfrockdown.end(), i) == gc->hasfrockdown.end()) shortDress = i;
  ASSERT_GE(shortDress, 0);
  ASSERT_TRUE(rozo("top").itemRender->enabled());
  openRozo(rozoIndex("dress"));
  gc->ItemClicked(longDress);
  run(1.1);
  EXPECT_FALSE(rozo("top").itemRender->enabled());
  EXPECT_FALSE(rozo("bottom").itemRender->enabled());
  EXPECT_TRUE(gc->frockdownrender->enabled());
  EXPECT_EQ(gc->frockdownrender->sprite(), gc->frockdownsprites[static_cast<size_t>(longDress)]);
  gc->ItemClicked(shortDress);
  run(1.1);
  EXPECT_FALSE(gc->frockdownrender->enabled());
  // The long dress is put on again so that its lower part is visible before the top is chosen;
  // otherwise the last check would pass without proving anything.
  gc->ItemClicked(longDress);
  run(1.1);
  openRozo(rozoIndex("top"));
  gc->ItemClicked(2);
  run(1.1);
  EXPECT_TRUE(rozo("top").itemRender->enabled());
  EXPECT_FALSE(dress.itemRender->enabled());
  EXPECT_FALSE(gc->frockdownrender->enabled()) << "a top hides the lower dress part too";
}

TEST_F(Items, EyesBringTheirClosedEyes) {
  openRozo(rozoIndex("eyes"));
  gc->ItemClicked(5);
  run(1.1);
  EXPECT_EQ(gc->closeeyesrender->sprite(), gc->CloseeyeSprites[5]);
}

TEST_F(Items, ScenestatusCountsRozosChangedCategoriesOnEveryRozoTap) {
  openRozo(rozoIndex("hair"));
  gc->ItemClicked(1);
  openRozo(rozoIndex("shoes"));
  gc->ItemClicked(1);
  openRozo(rozoIndex("bag"));
  // Opened just before the third tap. That one tap logs a running count, one line for each changed
  // category, and the tap marks its own category without waiting for the landing, so bag is
  // already included.
  log::Capture cap;
  gc->ItemClicked(1);
  EXPECT_EQ(cap.texts(), (std::vector<std::string>{"1", "2", "3"}));
  cap.clear();
  openRurav(1);
  // Cleared again after the switch to Rurav, so only what the item tap itself logs is judged.
  cap.clear();
  gc->ItemClicked(1);
  EXPECT_TRUE(cap.texts().empty()) << "Rurav's taps log nothing";
}

}  // namespace
