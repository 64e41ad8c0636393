// An on/off toggle: a press flips it, tells its handler the new state and
// shows the matching look; Input drives it like any other control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_controls.h"
#include "render_fixture.h"

using namespace testing_support;

namespace {
// Keeps each state that onValueChanged passes, in call order, so a test can check the values and
// the number of notifications at once.
class ToggleProbe : public plat::Component {
  PLAT_COMPONENT(ToggleProbe)
 public:
  PLAT_HANDLER(switched)(bool on) { states.push_back(on); }
  std::vector<bool> states;
};
}  // namespace

// The scene text below names this component by the string "ToggleProbe", so the type has to be
// registered before a scene is loaded.
PLAT_REGISTER(ToggleProbe);

namespace {
// A 200 x 100 white toggle at the centre over a world button; "On" and
// "Off" are its looks.
std::string toggleScene(bool isOn, bool interactable) {
  const std::string flag = isOn ? "true" : "false";
  return std::string(kCameraNode) +
         "[node name=\"Probe\"]\n[component type=\"ToggleProbe\"]\n"
         "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\n"
         "[node name=\"Music\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\nsizeDelta = (200, 100)\n"
         "[component type=\"Image\"]\nsprite = res(\"white.svg\")\n"
         "[component type=\"Toggle\"]\nisOn = " + flag + "\ninteractable = " + (interactable ? "true" : "false") +
         "\nonGraphic = node(\"Canvas/Music/On\")\noffGraphic = node(\"Canvas/Music/Off\")\n"
         "onValueChanged = [call(\"Probe\", \"ToggleProbe.switched\")]\n"
         "[node name=\"On\" parent=\"Canvas/Music\"]\n[node name=\"Off\" parent=\"Canvas/Music\"]\n";
}

// The 200 x 100 toggle around (360, 640) covers x 260 to 460 and y 590 to 690, which leaves (100,
// 100) well off it.
constexpr plat::Vec2 kCentre{360, 640}, kOutside{100, 100};

class ToggleTest : public RenderTest {
 protected:
  plat::Input& input() { return engine.service<plat::Input>(); }
  plat::Toggle& toggle() { return engine.require("Music").require<plat::Toggle>(); }
  std::vector<bool>& states() { return engine.require("Probe").require<ToggleProbe>().states; }
  // Reads the look's own active flag, not its parents'. The look must name a child that the scene
  // has, since the lookup result is used unchecked.
  bool shows(const char* look) { return engine.findByPath(std::string("Canvas/Music/") + look)->activeSelf(); }
};
}  // namespace

TEST_F(ToggleTest, EachTapFlipsItTellsTheHandlerAndSwapsTheLook) {
  load(toggleScene(false, true));
  EXPECT_FALSE(shows("On"));
  EXPECT_TRUE(shows("Off"));
  EXPECT_EQ(input().pressAt(kCentre), &engine.require("Music"));
  EXPECT_TRUE(toggle().isOn());
  EXPECT_TRUE(shows("On"));
  EXPECT_FALSE(shows("Off"));
  EXPECT_EQ(engine.service<plat::Ui>().selectedObject(), &engine.require("Music"));
  input().pressAt(kCentre);
  EXPECT_FALSE(toggle().isOn());
  EXPECT_TRUE(shows("Off"));
  // Comparing the whole list also proves that loading sent nothing and that each tap sent exactly
  // one call.
  EXPECT_EQ(states(), (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, ASceneThatStartsOnShowsTheOnLook) {
  load(toggleScene(true, true));
  EXPECT_TRUE(toggle().isOn());
  EXPECT_TRUE(shows("On"));
  EXPECT_FALSE(shows("Off"));
  // Applying the scene's starting state sets the look but does not count as a change, so the
  // handler stays quiet.
  EXPECT_TRUE(states().empty());
}

TEST_F(ToggleTest, ItFlipsOnlyWhenReleasedOverItAndLooksDarkerWhileHeld) {
  load(toggleScene(false, true));
  // The looks are empty nodes, so this pixel comes from the white image and any difference later
  // is the toggle's tint.
  const Rgb normal = pixel(frame(), 360, 640);
  input().pointerDown(kCentre);
  EXPECT_TRUE(toggle().held());
  // The margin of 30 demands a visible change: from a red of 255, the held colour must be below
  // 225.
  EXPECT_LT(pixel(frame(), 360, 640).r, normal.r - 30);
  // Letting go off the toggle ends the hold without a flip, and the next frame must show exactly
  // the starting colour again.
  input().pointerUp(kOutside);
  EXPECT_FALSE(toggle().isOn());
  EXPECT_TRUE(states().empty());
  EXPECT_EQ(pixel(frame(), 360, 640), normal);
}

TEST_F(ToggleTest, AGreyedOutToggleIgnoresTapsAndLooksPaler) {
  load(toggleScene(false, false));
  const Rgb pale = pixel(frame(), 360, 640);
  EXPECT_EQ(input().pressAt(kCentre), nullptr);
  // This click names the toggle itself instead of a point on the screen, and it must be refused as
  // well.
  EXPECT_FALSE(input().click(toggle()));
  EXPECT_FALSE(toggle().isOn());
  EXPECT_TRUE(states().empty());
  toggle().setInteractable(true);
  EXPECT_GT(pixel(frame(), 360, 640).r, pale.r + 30);
  EXPECT_TRUE(input().click(toggle()));
  EXPECT_EQ(states(), std::vector<bool>{true});
}

// A panel that shows live state swaps the looks itself; the next tap goes
// from what the player sees, not from the toggle's last own state.
TEST_F(ToggleTest, ATapAfterTheLooksWereSwappedElsewhereGoesFromTheLookShown) {
  load(toggleScene(true, true));
  // Only the look objects change here; the toggle's own state is still on. Flipping that stored
  // state would give off, but the tap has to start from the off look shown and give on.
  engine.findByPath("Canvas/Music/On")->setActive(false);
  engine.findByPath("Canvas/Music/Off")->setActive(true);
  input().pressAt(kCentre);
  EXPECT_TRUE(toggle().isOn());
  EXPECT_TRUE(shows("On"));
  EXPECT_FALSE(shows("Off"));
  EXPECT_EQ(states(), std::vector<bool>{true}) << "switched on, as the off look promised";
  // State and look agree again after the first tap, so this one is a plain flip from on to off.
  input().pressAt(kCentre);
  EXPECT_EQ(states(), (std::vector<bool>{true, false}));
}

TEST_F(ToggleTest, SettingTheStateFromCodeNotifiesOnlyOnAChange) {
  load(toggleScene(false, true));
  toggle().setIsOnWithoutNotify(true);
  EXPECT_TRUE(shows("On"));
  // The silent call already made the state true, so setting true again is no change and records
  // nothing. The later false is a real change and leaves the single entry.
  toggle().setIsOn(true);
  EXPECT_TRUE(states().empty());
  toggle().setIsOn(false);
  EXPECT_FALSE(shows("On"));
  EXPECT_EQ(states(), std::vector<bool>{false});
}
