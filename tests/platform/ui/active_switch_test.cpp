/*
 * Loads a small scene from text and checks that ActiveSwitch turns its target objects on and off,
 * both through a button's onClick calls and when called directly. Pressing Close makes two calls
 * in order: its own switch shows Open and Badge, then the panel's switch hides the panel, which is
 * the parent of Close. Each test loads the scene into a new engine, so nothing carries over.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/core/active_switch.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_controls.h"
#include "test_support.h"

using namespace plat;

namespace {

// A close control that hides its panel and brings back the control that opened it.
const char* kScene = R"(
[node name="Canvas"]
[component type="Canvas"]
[node name="Open" parent="Canvas" active=false]
[node name="Badge" parent="Canvas" active=false]
[node name="Panel" parent="Canvas"]
[component type="ActiveSwitch"]
targets = [node("Canvas/Panel")]
[node name="Close" parent="Canvas/Panel"]
[component type="RectTransform"]
[component type="ActiveSwitch"]
targets = [node("Canvas/Open"), node("Canvas/Badge")]
[component type="Button"]
onClick = [call("Canvas/Panel/Close", "ActiveSwitch.show"), call("Canvas/Panel", "ActiveSwitch.hide")]
)";

class ActiveSwitchTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.loadSceneFromText(kScene, "switch.scene", "Switch")); }
  // The path must name an object of the scene, as the result is dereferenced at once.
  Object& at(const char* path) { return *engine.findByPath(path); }

  testing_support::TempDir dir;
  // Declared after dir, because configIn reads dir while the engine is being built.
  Engine engine{testing_support::configIn(dir)};
};

TEST_F(ActiveSwitchTest, AControlShowsEveryTargetAndHidesItsOwnPanel) {
  ASSERT_TRUE(at("Canvas/Panel/Close").require<Button>().press());
  EXPECT_TRUE(at("Canvas/Open").activeSelf());
  EXPECT_TRUE(at("Canvas/Badge").activeSelf());
  EXPECT_FALSE(at("Canvas/Panel").activeSelf());
}

TEST_F(ActiveSwitchTest, SetActiveFollowsItsArgumentAndShowingTwiceStaysShown) {
  auto& sw = at("Canvas/Panel/Close").require<ActiveSwitch>();
  sw.show();
  // The targets are already active here, so a switch that toggled them would hide them again.
  sw.show();
  EXPECT_TRUE(at("Canvas/Open").activeSelf());
  sw.setActive(false);
  EXPECT_FALSE(at("Canvas/Open").activeSelf());
  EXPECT_FALSE(at("Canvas/Badge").activeSelf());
  sw.setActive(true);
  EXPECT_TRUE(at("Canvas/Badge").activeSelf());
}

TEST_F(ActiveSwitchTest, AGoneTargetIsOneErrorLineFromTheControl) {
  engine.destroy(&at("Canvas/Open"));
  engine.frame(1.0 / 60);
  // Starts after the frame, so only lines logged by the press are counted.
  log::Capture cap;
  ASSERT_TRUE(engine.findByPath("Canvas/Panel/Close")->require<Button>().press());
  EXPECT_EQ(cap.errors().size(), 1u);
  EXPECT_TRUE(engine.findByPath("Canvas/Badge")->activeSelf()) << "the live targets still follow";
  EXPECT_FALSE(engine.findByPath("Canvas/Panel")->activeSelf()) << "the other calls of the control still run";
}

}  // namespace
