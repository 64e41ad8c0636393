// Where presses go: UI controls above world buttons, and what ignores them.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_button.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_controls.h"
#include "render_fixture.h"

using namespace testing_support;

namespace {
// Scene text calls these handlers by name, and they append what they are given, so a test can
// check which control fired, how often and in what order.
class InputTestProbe : public plat::Component {
  PLAT_COMPONENT(InputTestProbe)
 public:
  PLAT_HANDLER(clicked)(int which) { clicks.push_back(which); }
  // The scene's call names no argument here, so the number that arrives is the one the slider
  // passes: its new value.
  PLAT_HANDLER(valueChanged)(float v) { values.push_back(v); }
  std::vector<int> clicks;
  std::vector<float> values;
};
}  // namespace

PLAT_REGISTER(InputTestProbe);

namespace {
// The cases fill this by position, so {false, true, true} greys out the UI button alone and {}
// leaves both buttons working. Reordering the fields would change the cases without a compile
// error.
struct Layout {
  bool uiInteractable = true;
  bool colliderEnabled = true;
  bool worldButtonEnabled = true;
};

// A 200 x 100 UI button over a 2 x 2 unit world button, both at the centre.
std::string routingScene(const Layout& l) {
  auto flag = [](bool on) { return on ? "true" : "false"; };
  // Play sits in a canvas and Rozo in the world, and no sort order is given between them. The
  // click numbers, 1 for Play and 2 for Rozo, tell which one took the press.
  return std::string(kCameraNode) +
         "[node name=\"Probe\"]\n[component type=\"InputTestProbe\"]\n"
         "[node name=\"Rozo\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n"
         "[component type=\"BoxCollider2D\" enabled=" + flag(l.colliderEnabled) + "]\nsize = (2, 2)\n"
         "[component type=\"SpriteButton\" enabled=" + flag(l.worldButtonEnabled) + "]\n"
         "onClick = [call(\"Probe\", \"InputTestProbe.clicked\", 2)]\n"
         "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\n"
         "[node name=\"Play\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\nsizeDelta = (200, 100)\n"
         "[component type=\"Image\"]\n[component type=\"Button\"]\ninteractable = " + flag(l.uiInteractable) + "\n"
         "onClick = [call(\"Probe\", \"InputTestProbe.clicked\", 1)]\n"
         "[node name=\"Label\" parent=\"Canvas/Play\"]\n[component type=\"RectTransform\"]\nsizeDelta = (80, 40)\n"
         "[component type=\"Text\"]\ntext = \"Play\"\n";
}

// At 128 pixels a unit the world button covers x 232 to 488 and y 512 to 768, the UI button x 260
// to 460 and y 590 to 690. So y 740 is on the world button alone, and (100, 100) is outside both.
constexpr plat::Vec2 kCentre{360, 640}, kWorldOnly{360, 740}, kNothing{100, 100};

// No scene is loaded here: a test must call load() with a scene that holds a Probe before it asks
// for clicks().
class InputTest : public RenderTest {
 protected:
  plat::Input& input() { return engine.service<plat::Input>(); }
  std::vector<int>& clicks() { return engine.require("Probe").require<InputTestProbe>().clicks; }
};
}  // namespace

struct RouteCase {
  const char* name;
  Layout layout;
  plat::Vec2 point;
  // The whole list is compared, so a press that went through the UI to the world button as well
  // would fail as {1, 2}.
  std::vector<int> expected;
};
// GoogleTest finds this through the argument's type, so it has to stay in the namespace of
// RouteCase for a failing case to be shown by its name.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
class Routing : public InputTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Routing, ATapReachesTheRightControl) {
  const RouteCase& c = GetParam();
  load(routingScene(c.layout));
  input().pressAt(c.point);
  EXPECT_EQ(clicks(), c.expected);
}

// These names become test names unchanged, so they must keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Routing,
    ::testing::Values(RouteCase{"UiAboveWorld", {}, kCentre, {1}},
                      RouteCase{"WorldOutsideUi", {}, kWorldOnly, {2}},
                      RouteCase{"Nothing", {}, kNothing, {}},
                      // A greyed-out button still covers what lies below it.
                      RouteCase{"NonInteractableButton", {false, true, true}, kCentre, {}},
                      RouteCase{"NonInteractableButtonLeavesTheWorld", {false, true, true}, kWorldOnly, {2}},
                      RouteCase{"DisabledCollider", {true, false, true}, kWorldOnly, {}},
                      RouteCase{"DisabledWorldButton", {true, true, false}, kWorldOnly, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, ALabelOnAButtonPressesTheButtonAndSelectsIt) {
  load(routingScene({}));
  EXPECT_EQ(engine.service<plat::Ui>().selectedObject(), nullptr);
  // The label covers x 320 to 400 and y 620 to 660, so this point is on the text, yet the object
  // returned is the label's parent.
  EXPECT_EQ(input().pressAt({360, 645}), &engine.require("Play"));
  EXPECT_EQ(clicks(), std::vector<int>{1});
  EXPECT_EQ(engine.service<plat::Ui>().selectedObject(), &engine.require("Play"));
}

TEST_F(InputTest, AButtonFiresOnReleaseOverItAndLooksDarkerWhileHeld) {
  load(routingScene({}));
  // Left of the label, which starts at x 320, so the sample is the button's own face and no letter
  // can disturb it.
  const auto normal = pixel(frame(), 280, 620);
  input().pointerDown(kCentre);
  EXPECT_TRUE(engine.require("Play").require<plat::Button>().held());
  const auto held = pixel(frame(), 280, 620);
  EXPECT_LT(held.r, normal.r - 30);
  EXPECT_TRUE(clicks().empty());
  // Letting go off the button ends the hold without a click, and the normal look has to come back
  // too.
  input().pointerUp(kNothing);
  EXPECT_TRUE(clicks().empty());
  EXPECT_EQ(pixel(frame(), 280, 620), normal);
  input().pointerDown(kCentre);
  // The release is 10 pixels right of and below the press but still on the button: being over the
  // control counts, not being at the same point.
  input().pointerUp({370, 650});
  EXPECT_EQ(clicks(), std::vector<int>{1});
}

TEST_F(InputTest, TheTopmostWorldButtonWins) {
  std::string scene = std::string(kCameraNode) + "[node name=\"Probe\"]\n[component type=\"InputTestProbe\"]\n";
  // The first element spells out std::tuple so that the other two can be bare braces. The names
  // don't give the order: Front has the lowest one, and Middle ties with Back but comes later in
  // the scene.
  for (auto [name, order, id] : {std::tuple{"Back", 5, 1}, {"Front", 2, 2}, {"Middle", 5, 3}})
    scene += std::string("[node name=\"") + name + "\"]\n[component type=\"SpriteRenderer\"]\nsprite = res(\"red.svg\")\n"
             "sortingOrder = " + std::to_string(order) + "\n[component type=\"BoxCollider2D\"]\n"
             "[component type=\"SpriteButton\"]\nonClick = [call(\"Probe\", \"InputTestProbe.clicked\", " +
             std::to_string(id) + ")]\n";
  load(scene);
  // Highest order, and the later of two equal ones.
  input().pressAt(kCentre);
  EXPECT_EQ(clicks(), std::vector<int>{3});
  // With its collider off Middle takes no presses, though its button is still enabled. Back is
  // next with order 5 against Front's 2, which adds a 1 to the list.
  engine.require("Middle").require<plat::BoxCollider2D>().setEnabled(false);
  input().pressAt(kCentre);
  EXPECT_EQ(clicks(), (std::vector<int>{3, 1}));
}

TEST_F(InputTest, CollidersFollowTheirObjectsTransform) {
  load(routingScene({}));
  plat::Object& rozo = engine.require("Rozo");
  // Design x is 360 - 2 * 128 = 104, and half the scaled width is 64, so the box spans x 40 to
  // 168. The press at 174 would hit if the scale were ignored; the one at 159 would miss if the
  // move were.
  rozo.setLocalPosition({-2, 0, 0});
  rozo.setLocalScale({0.5f, 0.5f, 1});
  // The 2 x 2 box is now 1 x 1 around x = -2 (design x 104).
  input().pressAt({104 + 70, 640});
  EXPECT_TRUE(clicks().empty());
  input().pressAt({104 + 55, 640});
  EXPECT_EQ(clicks(), std::vector<int>{2});
}

TEST_F(InputTest, ASliderTakesItsValueFromThePointerAlongItsTrack) {
  // There is no camera in this scene: the canvas is laid out and takes presses without one.
  load(std::string("[node name=\"Probe\"]\n[component type=\"InputTestProbe\"]\n[node name=\"Canvas\"]\n"
                   "[component type=\"Canvas\"]\n[node name=\"Volume\" parent=\"Canvas\"]\n"
                   "[component type=\"RectTransform\"]\nsizeDelta = (400, 40)\n[component type=\"Image\"]\n"
                   "[component type=\"Slider\"]\nminValue = 0\nmaxValue = 10\nwholeNumbers = true\nvalue = 2\n"
                   "fillRect = node(\"Canvas/Volume/Fill\")\n"
                   "onValueChanged = [call(\"Probe\", \"InputTestProbe.valueChanged\")]\n"
                   "[node name=\"Fill\" parent=\"Canvas/Volume\"]\n[component type=\"RectTransform\"]\n"
                   "anchorMin = (0, 0)\nanchorMax = (1, 1)\nsizeDelta = (0, 0)\n"));
  auto& slider = engine.require("Volume").require<plat::Slider>();
  auto& values = engine.require("Probe").require<InputTestProbe>().values;
  auto& fill = engine.require("Fill").require<plat::RectTransform>();
  // The scene gives the fill an anchorMax of (1, 1), but the slider has already set x from its
  // value: 2 of 10 is 0.2.
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0.2f);
  // The track runs from x 160 to 560.
  input().pointerDown({160 + 0.33f * 400, 640});
  // 0.33 of the way is 3.3, which wholeNumbers rounds to 3.
  EXPECT_FLOAT_EQ(slider.value(), 3);
  input().pointerMove({160 + 0.78f * 400, 650});
  input().pointerMove({160 + 0.81f * 400, 650});
  input().pointerMove({900, 650});
  input().pointerUp({900, 650});
  // 7.8 rounds to 8 and 8.1 rounds to 8 again, so the second move calls nothing. At x 900 the
  // pointer is past the track's end and the value is held at 10; the release there adds no further
  // call.
  EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 1.0f);
  EXPECT_EQ(engine.service<plat::Ui>().selectedObject(), &engine.require("Volume"));
  // A value set from code is held to the range as well, and it calls the listener just as a drag
  // does.
  slider.setValue(-4);
  EXPECT_FLOAT_EQ(slider.value(), 0);
  EXPECT_EQ(values.back(), 0.0f);
}

// A 400 wide track from x 160 to 560 with a 64 x 64 knob centred on the
// value, so at either end half the knob lies beyond the track.
std::string knobSlider(float value) {
  // The knob's anchors here fit the value 0. For other values the slider has to move them, or the
  // press in the middle case would miss the knob and jump.
  return "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\n[node name=\"Volume\" parent=\"Canvas\"]\n"
         "[component type=\"RectTransform\"]\nsizeDelta = (400, 40)\n[component type=\"Image\"]\n"
         "[component type=\"Slider\"]\nminValue = 0\nmaxValue = 100\nvalue = " + std::to_string(value) + "\n"
         "handleRect = node(\"Canvas/Volume/Knob\")\n"
         "[node name=\"Knob\" parent=\"Canvas/Volume\"]\n[component type=\"RectTransform\"]\n"
         "anchorMin = (0, 0.5)\nanchorMax = (0, 0.5)\nsizeDelta = (64, 64)\n[component type=\"Image\"]\n";
}

struct KnobCase {
  const char* name;
  float value;   // where the knob stands
  float grabAt;  // design x of the press, on the knob
  float dragBy;  // then the pointer moves this far
  float expected;
};
void PrintTo(const KnobCase& c, std::ostream* os) { *os << c.name; }
class KnobGrab : public InputTest, public ::testing::WithParamInterface<KnobCase> {};

// A press anywhere on the knob takes hold of it where it was pressed: the
// knob does not jump to the pointer, and a drag moves it by as much as the
// pointer moved.
TEST_P(KnobGrab, TheKnobIsHeldWhereItWasPressed) {
  const KnobCase& c = GetParam();
  load(knobSlider(c.value));
  auto& slider = engine.require("Volume").require<plat::Slider>();
  input().pointerDown({c.grabAt, 640});
  EXPECT_FLOAT_EQ(slider.value(), c.value) << "the press alone moves nothing";
  input().pointerMove({c.grabAt + c.dragBy, 640});
  input().pointerUp({c.grabAt + c.dragBy, 640});
  // 400 pixels stand for 100, so 4 pixels move the value by 1. Pressed at 140 and dragged by 100,
  // the knob goes from 0 to 25; reading the pointer's own place would give (240 - 160) / 4 = 20.
  EXPECT_NEAR(slider.value(), c.expected, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnobGrab,
    ::testing::Values(KnobCase{"left half at the low end", 0, 160 - 20, 100, 25},
                      KnobCase{"right half at the low end", 0, 160 + 20, 100, 25},
                      KnobCase{"left half at the high end, dragged back", 100, 560 - 20, -200, 50},
                      KnobCase{"right half at the high end, beyond the track", 100, 560 + 28, -100, 75},
                      KnobCase{"left edge in the middle", 50, 360 - 31, 40, 60}),
    [](const auto& info) {
      std::string n = info.param.name;
      // std::isalnum is undefined for negative values, hence the cast. Spaces and commas become
      // underscores, since test names can't hold them.
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

// Off the knob the track still sets the value from the pointer.
TEST_F(InputTest, APressOnTheTrackBesideTheKnobJumpsToThePointer) {
  // At 0 the knob covers x 128 to 192, so the press at x 460 is well off it and gives 300 / 4 =
  // 75.
  load(knobSlider(0));
  auto& slider = engine.require("Volume").require<plat::Slider>();
  input().pressAt({160 + 300, 640});
  EXPECT_NEAR(slider.value(), 75, 1e-3);
}

TEST_F(InputTest, TheBackKeyIsDownForExactlyTheNextFrame) {
  load(routingScene({}));
  EXPECT_FALSE(input().backKeyDown());
  input().keyDown(plat::Key::Escape);
  // The key is only noted here; the next frame() turns it into a state that can be read.
  EXPECT_FALSE(input().backKeyDown());
  engine.frame(1.0 / 60);
  EXPECT_TRUE(input().backKeyDown());
  // No release is sent, so it is the frame itself that clears the key.
  engine.frame(1.0 / 60);
  EXPECT_FALSE(input().backKeyDown());
}
