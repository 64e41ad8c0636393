/*
 * Plays the gameplay scene through simulated time and checks what the controller does when a
 * character, a category or an item is chosen: positions, scales, button looks, open grids and
 * frozen animators. The fixture supplies the engine and the controller gc, Selection adds
 * shortcuts to the animators, and the parameterised suites derive from it with one table row per
 * case. A test is a timeline: it acts, advances some seconds with run, and looks just before and
 * just after a deadline. Tests that are not about the intro first run 2.5 s, because the intro
 * lasts 2 s and its moves would mix with theirs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "gameplay_fixture.h"
#include "platform/anim/tween.h"
#include "platform/base/log.h"

using namespace plat;
using testing_support::GameplaySceneTest;

namespace {

// The tolerance holds for each axis by itself, not for the distance between the points.
void expectNear(Vec3 got, Vec3 want, const char* what, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

class Selection : public GameplaySceneTest {
 protected:
  // The two paths are not alike: Rozo's grid animator sits on the categories object itself,
  // Rurav's one level deeper on its Buttons child.
  Animator& rozoGridAnim() { return animatorAt("Canvas/MainPanel/RozoCategories"); }
  Animator& ruravGridAnim() { return animatorAt("Canvas/MainPanel/RuravCategories/Buttons"); }
  Animator& rozoItemAnim(int cat) { return itemAnim(gc->rozoData, cat); }
  Animator& ruravItemAnim(int cat) { return itemAnim(gc->ruravData, cat); }
  // A category's entry animation sits on the first child of its item grid.
  static Animator& itemAnim(const std::vector<itemsData>& table, int cat) {
    // at() throws for a category outside the table; a negative one turns into a huge size_t and
    // throws as well.
    return table.at(static_cast<size_t>(cat)).itemGrid->child(0)->require<Animator>();
  }
};

TEST_F(Selection, IntroShowsThePlayControlsWhenRuravArrives) {
  EXPECT_FALSE(gc->mainpannelon->activeSelf());
  // Rurav's move ends at 0.7 + 1.3 = 2.0 s, so 1.95 s is just before the controls appear and 2.05
  // s just after.
  run(1.95);
  EXPECT_FALSE(gc->mainpannelon->activeSelf());
  run(0.1);
  expectNear(gc->buddychar->position(), {-1.5f, 0, 0}, "Rurav after 2 s");
  EXPECT_TRUE(gc->mainpannelon->activeSelf());
  EXPECT_EQ(gc->emmacharchter->localScale().x, 0.8f) << "the intro leaves scales alone";
}

// The intro's two moves, one after the other.
struct IntroCase {
  const char* name;
  // A pointer to member, because the case table is built before any scene exists; the test
  // resolves it on the live controller with gc->*c.who.
  Ref<Object> GameplayController::*who;
  // Seconds, with start counted from the controller's first frame.
  double start, duration;
  Vec3 to;
};
// GoogleTest finds this overload through the type's namespace and prints the name in its messages
// instead of raw bytes.
void PrintTo(const IntroCase& c, std::ostream* os) { *os << c.name; }

class Intro : public Selection, public ::testing::WithParamInterface<IntroCase> {};

TEST_P(Intro, MovesFromWhereTheSceneHasItToItsPlaceInItsTime) {
  const IntroCase& c = GetParam();
  Object& o = *(gc->*c.who);
  // Read before the first frame, since that frame already starts the move.
  const Vec3 from = o.position();
  engine->frame(1.0 / 60);  // the controller's first frame starts the intro
  if (c.start > 0) {
    run(c.start - 0.05);
    expectNear(o.position(), from, "not before its turn");
    run(0.05);
  }
  run(c.duration / 2);
  // Out-quad: three quarters of the way at half time.
  expectNear(o.position(), from + (c.to - from) * 0.75f, "half way", 0.02);
  run(c.duration / 2 - 0.1);
  // Out-quad leaves the square of the remaining share of time: about (0.1 / 0.7)², 2 % of Rozo's
  // path, and (0.1 / 1.3)², 0.6 % of Rurav's. That is why the threshold is so small.
  EXPECT_GT((o.position() - c.to).length(), 0.005) << "still on the way 0.1 s before the end";
  // Two frames more than the duration, so that frame rounding cannot leave the move short of its
  // target.
  run(0.1 + 2.0 / 60);
  expectNear(o.position(), c.to, "at the end");
}

INSTANTIATE_TEST_SUITE_P(Selection, Intro,
                         ::testing::Values(IntroCase{"Rozo", &GameplayController::emmacharchter, 0, 0.7, {1, 1.2f, 0}},
                                           IntroCase{"Rurav", &GameplayController::buddychar, 0.7, 1.3, {-1.5f, 0, 0}}));

// The choice falls at 0.3 s, inside Rozo's 0.7 s move, and the checks come at 3.3 s, well after
// the 2 s at which the intro would have shown the controls.
TEST_F(Selection, ChoosingACharacterDuringTheIntroStopsItForGood) {
  run(0.3);
  gc->MainBtnClicked(0);
  run(3);
  EXPECT_FALSE(gc->mainpannelon->activeSelf());
  expectNear(gc->emmacharchter->position(), {1, 1.2f, 0}, "focus still places Rozo");
  // Only Rurav's place tells the two apart: focus ends at x -1.7 and the intro at -1.5, while
  // Rozo's target is the same for both.
  expectNear(gc->buddychar->position(), {-1.7f, 0, 0}, "focus still places Rurav");
}

// One row gives the resting layout of both characters after MainBtnClicked(ind). Scales are local
// scales, and pieceLocal is relative to Rurav.
struct FocusCase {
  int ind;
  int before;  // focused first, so that every value moves
  Vec3 rozoPos;
  float rozoScale;
  Vec3 ruravPos;
  float ruravScale, bodyScale;
  Vec3 pieceLocal;
  float pieceScale;
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << "MainBtnClicked(" << c.ind << ")"; }

class Focus : public Selection, public ::testing::WithParamInterface<FocusCase> {
 protected:
  // One tweened value and where the focus takes it; scales as (x, y, 0).
  struct Value {
    const char* name;
    // Reads the scene anew on each call, so one list serves for the starting, halfway and final
    // values.
    std::function<Vec3()> now;
    Vec3 to;
  };
  std::vector<Value> values(const FocusCase& c) {
    // The inner lambda refers to the scene object, not to the parameter, so it stays valid after
    // scaleOf returns. The z scale is left out of the comparison.
    auto scaleOf = [](Object& o) { return [&o] { return Vec3{o.localScale().x, o.localScale().y, 0}; }; };
    auto uniform = [](float s) { return Vec3{s, s, 0}; };
    Object& rozo = *gc->emmacharchter;
    Object& rurav = *gc->buddychar;
    // Relies on the order of Rurav's children in the scene: body first, piece second.
    Object& body = *rurav.child(0);
    Object& piece = *rurav.child(1);
    return {{"Rozo's position", [&rozo] { return rozo.position(); }, c.rozoPos},
            {"Rozo's scale", scaleOf(rozo), uniform(c.rozoScale)},
            {"Rurav's position", [&rurav] { return rurav.position(); }, c.ruravPos},
            {"Rurav's scale", scaleOf(rurav), uniform(c.ruravScale)},
            {"Rurav's body scale", scaleOf(body), uniform(c.bodyScale)},
            {"Rurav's piece position", [&piece] { return piece.localPosition(); }, c.pieceLocal},
            {"Rurav's piece scale", scaleOf(piece), uniform(c.pieceScale)}};
  }
};

TEST_P(Focus, EveryValueIsThreeQuartersThereAtAQuarterSecondAndArrivesAtHalfASecond) {
  const FocusCase& c = GetParam();
  run(2.5);
  gc->MainBtnClicked(c.before);
  // Longer than the 0.5 s tweens of the first focus, so the starting values taken below are at
  // rest.
  run(0.6);
  std::vector<Value> vs = values(c);
  std::vector<Vec3> from;
  for (const Value& v : vs) from.push_back(v.now());
  gc->MainBtnClicked(c.ind);
  run(0.25);
  // Out-quad: three quarters of the way at half time.
  for (size_t i = 0; i < vs.size(); ++i) {
    // A value already at its target would pass the halfway check without being tweened. The
    // smallest moves still clear the limit: a scale going from 0.8 to 0.7 on x and y has length
    // 0.14.
    ASSERT_GT((vs[i].to - from[i]).length(), 0.05) << vs[i].name << " must move in this case";
    // For example, Rozo's x going from 1 to 1.6 must be near 1 + 0.6 * 0.75 = 1.45 here.
    expectNear(vs[i].now(), from[i] + (vs[i].to - from[i]) * 0.75f, vs[i].name, 0.01f);
  }
  run(0.3);
  for (const Value& v : vs) expectNear(v.now(), v.to, v.name);
  // The index is kept as passed, so MainBtnClicked(2) leaves selectedChar at 2.
  EXPECT_EQ(gc->selectedChar, c.ind);
}

// Rows 0 and 2 share one layout, so both start from focus 1; starting either from the other would
// move nothing.
INSTANTIATE_TEST_SUITE_P(
    Characters, Focus,
    ::testing::Values(FocusCase{1, 0, {1.6f, 1.2f, 0}, 0.7f, {-1.12f, 0.11f, 0}, 1, 1.5f, {1.17f, -1.27f, 0}, 0.8f},
                      FocusCase{0, 1, {1, 1.2f, 0}, 0.8f, {-1.7f, 0, 0}, 0.9f, 1, {0.86f, -0.7f, 0}, 1},
                      // Any other index focuses Rozo, but selects Rurav for dressing.
                      FocusCase{2, 1, {1, 1.2f, 0}, 0.8f, {-1.7f, 0, 0}, 0.9f, 1, {0.86f, -0.7f, 0}, 1}));

// Chosen right after the other character, whose grid still animates.
struct ChoiceCase {
  const char* name;
  int chosen;
  std::shared_ptr<Sprite> GameplayController::*rozoLook;
  std::shared_ptr<Sprite> GameplayController::*ruravLook;
  // Also decides Rurav's side: the test expects Rurav's grids to be active exactly when this is
  // false.
  bool rozoShown;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

class Choice : public Selection, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(Choice, SwapsTheButtonLooksShowsTheGridsAndFreezesTheOtherGridAtOnce) {
  const ChoiceCase& c = GetParam();
  run(2.5);
  gc->MainBtnClicked(c.chosen == 0 ? 1 : 0);
  // Without a running animator on the other grid, the freeze checked below would prove nothing.
  ASSERT_TRUE(c.rozoShown ? ruravGridAnim().enabled() : rozoGridAnim().enabled());
  // No time passes between this press and the checks, so the whole switch must be done when the
  // call returns.
  gc->MainBtnClicked(c.chosen);
  // Compares shared pointers, so the button must hold the controller's own sprite and not an equal
  // copy.
  EXPECT_EQ(gc->emmamainbutton->sprite(), gc->*c.rozoLook);
  EXPECT_EQ(gc->buddymainbutton->sprite(), gc->*c.ruravLook);
  EXPECT_EQ(gc->emaMainGrid->activeSelf(), c.rozoShown);
  EXPECT_EQ(gc->emaSubselectionGrid->activeSelf(), c.rozoShown);
  EXPECT_EQ(gc->ruravMainGrid->activeSelf(), !c.rozoShown);
  EXPECT_EQ(gc->ruravSubselectionGrid->activeSelf(), !c.rozoShown);
  EXPECT_EQ(rozoGridAnim().enabled(), c.rozoShown) << "the shown grid animates, the other is frozen";
  EXPECT_EQ(ruravGridAnim().enabled(), !c.rozoShown) << "the shown grid animates, the other is frozen";
  EXPECT_EQ(gc->selectedChar, c.chosen);
}

INSTANTIATE_TEST_SUITE_P(Selection, Choice,
                         ::testing::Values(ChoiceCase{"Rozo", 0, &GameplayController::emmacliked,
                                                      &GameplayController::budddyorignol, true},
                                           ChoiceCase{"Rurav", 1, &GameplayController::emmaorignol,
                                                      &GameplayController::buddycliked, false}));

// Each press starts its own 4-s routine; the second does not put off the first.
class PressedTwice : public Selection, public ::testing::WithParamInterface<int> {};

TEST_P(PressedTwice, TheGridFreezesFourSecondsAfterTheFirstPress) {
  const int who = GetParam();
  Animator& anim = who == 0 ? rozoGridAnim() : ruravGridAnim();
  run(2.5);
  gc->MainBtnClicked(who);
  run(2);
  gc->MainBtnClicked(who);
  // Now 3.9 s after the first press; a freeze counted from the second would not come before 6 s.
  run(1.9);
  EXPECT_TRUE(anim.enabled());
  run(0.2);  // 4.1 s after the first press
  EXPECT_FALSE(anim.enabled()) << "the first press's routine still runs";
}

INSTANTIATE_TEST_SUITE_P(Selection, PressedTwice, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Rozo" : "Rurav"; });

TEST_F(Selection, SwitchingAwayAndBackLeavesOnlyTheLatestPressesRoutine) {
  run(2.5);
  gc->MainBtnClicked(0);
  run(1);
  gc->MainBtnClicked(1);  // stops Rozo's routine
  run(1);
  gc->MainBtnClicked(0);  // stops Rurav's, starts Rozo's anew
  run(3.5);               // 5.5 s after the first press
  // The first press's freeze would have come at 4 s. The third press was made at 2 s, so its
  // freeze is due at 6 s, and the next check is at 6.1 s.
  EXPECT_TRUE(rozoGridAnim().enabled());
  run(0.6);
  EXPECT_FALSE(rozoGridAnim().enabled());
}

TEST_F(Selection, OpeningACategoryAnimatesItsGridForTwoSecondsAndMovesTheTick) {
  run(2.5);
  // Rozo's categories respond without a character being chosen first.
  press(rozoCategory(3));
  EXPECT_TRUE(gc->rozoData[3].itemGrid->activeSelf());
  EXPECT_TRUE(rozoItemAnim(3).enabled());
  EXPECT_EQ(gc->_selectedGridForDoll, 3);
  // A category button's first child is its tick, and exactly one may show.
  for (int i = 0; i < static_cast<int>(gc->rozoData.size()); ++i)
    EXPECT_EQ(rozoCategory(i).child(0)->activeSelf(), i == 3) << "tick of category " << i;
  run(1.9);
  EXPECT_TRUE(rozoItemAnim(3).enabled());
  run(0.2);
  EXPECT_FALSE(rozoItemAnim(3).enabled());
  EXPECT_TRUE(gc->rozoData[3].itemGrid->activeSelf()) << "frozen, still open";
}

TEST_F(Selection, EveryPressShowsItsOwnTickAndHidesTheOthers) {
  run(2.5);
  struct Buttons {
    int character;
    std::function<Object&(int)> button;
    int count;
  };
  // One button per category of the controller's tables, however many the wardrobe has.
  const int rozo = static_cast<int>(gc->rozoData.size()), rurav = static_cast<int>(gc->ruravData.size());
  ASSERT_GE(std::min(rozo, rurav), 3) << "the presses below need three categories";
  for (const Buttons& b : {Buttons{0, [&](int i) -> Object& { return rozoCategory(i); }, rozo},
                           Buttons{1, [&](int i) -> Object& { return ruravCategory(i); }, rurav}}) {
    gc->MainBtnClicked(b.character);
    // A button beyond the table would escape the tick loop below, so the counts must agree.
    ASSERT_EQ(static_cast<int>(b.button(0).parent()->childCount()), b.count);
    // Each press differs from the one before it, even with just three categories, where count - 1
    // is 2 and falls between 0 and 1.
    for (int pressed : {2, 0, b.count - 1, 1}) {
      press(b.button(pressed));
      for (int i = 0; i < b.count; ++i)
        EXPECT_EQ(b.button(i).child(0)->activeSelf(), i == pressed)
            << "character " << b.character << ", tick " << i << " after pressing " << pressed;
    }
  }
}

TEST_F(Selection, TwoCategoriesWithinTwoSecondsCloseAndFreezeTheFirstAtOnce) {
  run(2.5);
  press(rozoCategory(1));
  run(1);
  press(rozoCategory(2));
  EXPECT_FALSE(gc->rozoData[1].itemGrid->activeSelf());
  EXPECT_FALSE(rozoItemAnim(1).enabled());
  run(1.5);  // past the first one's 2 s: it was stopped
  // Now 2.5 s after the first press, whose freeze was due at 2 s; the second one's is due at 3 s
  // and is checked at 3.1 s.
  EXPECT_TRUE(rozoItemAnim(2).enabled());
  run(0.6);
  EXPECT_FALSE(rozoItemAnim(2).enabled());
}

// A freeze picks its animator when it fires, not when the category was pressed. Counted from
// Rurav's category press, Rurav's freeze was due at 2 s and Rozo's, pressed at 1.5 s, is due at
// 3.5 s; the checks come at 3.4 s and 3.6 s.
TEST_F(Selection, APendingGridFreezeActsOnTheCharacterSelectedWhenItFires) {
  run(2.5);
  gc->MainBtnClicked(1);
  press(ruravCategory(2));
  run(1.5);
  gc->MainBtnClicked(0);
  press(rozoCategory(4));  // closes Rozo's grids and stops every pending freeze
  run(0.1);
  gc->MainBtnClicked(1);  // the switch does not stop Rozo's pending freeze
  run(1.8);
  EXPECT_TRUE(ruravItemAnim(2).enabled()) << "Rurav's own freeze was stopped";
  run(0.2);  // 2 s after Rozo's category tap, with Rurav selected
  EXPECT_FALSE(ruravItemAnim(2).enabled());
  EXPECT_TRUE(rozoItemAnim(4).enabled()) << "Rozo's grid was left animating";
}

TEST_F(Selection, EachCharacterKeepsItsOwnOpenCategory) {
  log::Capture cap;
  run(2.5);
  press(rozoCategory(3));
  gc->MainBtnClicked(1);
  press(ruravCategory(1));
  EXPECT_TRUE(cap.contains("1")) << "Rurav's category index is logged";
  gc->MainBtnClicked(0);
  EXPECT_EQ(gc->_selectedGridForDoll, 3);
  EXPECT_EQ(gc->_selectedGridForRurav, 1);
  EXPECT_TRUE(gc->rozoData[3].itemGrid->activeSelf()) << "selecting a character leaves its open grid open";
  // Item 2 is looked up in Rozo's remembered category 3, although Rurav's category 1 was pressed
  // later.
  gc->ItemClicked(2);
  EXPECT_EQ(gc->tempObj->sprite(), gc->rozoData[3].itemSprites[2]);
}

TEST_F(Selection, EveryTapPlaysTheButtonSound) {
  run(2.5);
  AudioSource& tap = *AudioManager::instance->sounds.at(1).source;
  // The test finds the sound by its place in the list, so this fails clearly if the list is
  // reordered.
  ASSERT_EQ(AudioManager::instance->sounds.at(1).name, "Mainbuttoncliked");
  EXPECT_FALSE(tap.isPlaying());
  gc->MainBtnClicked(1);
  EXPECT_TRUE(tap.isPlaying());
  // Must outlast the clip, so that the next isPlaying can be put down to the category press.
  run(2);
  EXPECT_FALSE(tap.isPlaying());
  press(ruravCategory(0));
  EXPECT_TRUE(tap.isPlaying());
  EXPECT_TRUE(AudioManager::instance->sounds.at(0).source->isPlaying()) << "over the music";
}

struct BadIndex {
  const char* handler;
  int index;
  const char* says;  // the error line, whole
};

class OutOfRange : public Selection, public ::testing::WithParamInterface<BadIndex> {};

TEST_P(OutOfRange, AnIndexOutsideTheTableIsLoggedChangesNothingAndTheGameGoesOn) {
  const BadIndex& b = GetParam();
  run(2.5);
  // Gives the bad call an open category that it could wrongly close.
  press(rozoCategory(0));
  log::Capture cap;
  Event wiring;
  // The handler is looked up by name at run time, so renaming the method breaks this test when it
  // runs, not when it compiles.
  wiring.calls.push_back({gc, gc->type().method(b.handler), Arg{b.index}, true});
  wiring.invoke();
  // Compares the whole list: exactly one error, with exactly this text. The capture starts after
  // the setup, so nothing logged earlier counts.
  EXPECT_EQ(cap.errors(), std::vector<std::string>{b.says});
  EXPECT_TRUE(gc->rozoData[0].itemGrid->activeSelf()) << "the open category stays open";
  EXPECT_FALSE(gc->tempObj->object().activeSelf()) << "nothing flies";
  run(0.1);
  press(rozoCategory(1));
  EXPECT_TRUE(gc->rozoData[1].itemGrid->activeSelf());
}

// 99 and 1000 must stay above the number of categories and of items, or these rows stop being out
// of range.
INSTANTIATE_TEST_SUITE_P(
    Selection, OutOfRange,
    ::testing::Values(BadIndex{"GridBtnClicked", 99, "GameplayController.GridBtnClicked(99): there is no category 99"},
                      BadIndex{"GridBtnClicked", -1, "GameplayController.GridBtnClicked(-1): there is no category -1"},
                      BadIndex{"ItemClicked", -1, "GameplayController.ItemClicked(-1): there is no item -1"},
                      BadIndex{"ItemClicked", 1000, "GameplayController.ItemClicked(1000): there is no item 1000"}),
    [](const auto& info) {
      // Test names may not contain a minus sign, so -1 becomes GridBtnClickedMinus1.
      return std::string(info.param.handler) + (info.param.index < 0 ? "Minus" : "") +
             std::to_string(std::abs(info.param.index));
    });

}  // namespace
