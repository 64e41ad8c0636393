// The keyboard's focus and the resting mouse pointer: what Tab, the arrows,
// Enter and Space reach, the ring that shows it, and the hovered control.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/render/camera.h"
#include "platform/ui/input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_controls.h"
#include "platform/ui/ui_graphics.h"
#include "render_fixture.h"

using namespace testing_support;
using plat::Key;

namespace {
class FocusTestProbe : public plat::Component {
  PLAT_COMPONENT(FocusTestProbe)
 public:
  PLAT_HANDLER(clicked)(const std::string& which) { clicks.push_back(which); }
  std::vector<std::string> clicks;
};
}  // namespace

PLAT_REGISTER(FocusTestProbe);

namespace {
// A button of 120 x 80 at canvas position (x, y) from the centre, y up.
std::string button(const std::string& name, const std::string& parent, int x, int y, bool interactable = true,
                   bool active = true) {
  return "[node name=\"" + name + "\" parent=\"" + parent + "\"" + (active ? "" : " active=false") +
         "]\n[component type=\"RectTransform\"]\nanchoredPosition = (" + std::to_string(x) + ", " +
         std::to_string(y) + ")\nsizeDelta = (120, 80)\n[component type=\"Image\"]\nsprite = res(\"white.svg\")\n"
         "[component type=\"Button\"]\ninteractable = " + (interactable ? "true" : "false") +
         "\nonClick = [call(\"Probe\", \"FocusTestProbe.clicked\", \"" + name + "\")]\n";
}

// A, B and a greyed-out C in a row, D below A, one that is hidden and one
// beyond the screen's right edge; a panel that covers them all with a veil
// and holds Yes and No.
std::string focusScene() {
  return std::string(kCameraNode) + "[node name=\"Probe\"]\n[component type=\"FocusTestProbe\"]\n" +
         "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\n" + button("A", "Canvas", -200, 300) +
         button("B", "Canvas", 0, 300) + button("C", "Canvas", 200, 300, false) + button("D", "Canvas", -200, 0) +
         button("Hidden", "Canvas", 0, 0, true, false) + button("Beyond", "Canvas", 500, 0) +
         "[node name=\"Panel\" parent=\"Canvas\" active=false]\n[component type=\"Canvas\"]\nsortOrder = 10\n"
         "[node name=\"Veil\" parent=\"Canvas/Panel\"]\n[component type=\"Image\"]\ncolor = \"#00000080\"\n" +
         button("Yes", "Canvas/Panel", -100, -300) + button("No", "Canvas/Panel", 100, -300) +
         "[node name=\"Volume\" parent=\"Canvas\" active=false]\n[component type=\"RectTransform\"]\n"
         "anchoredPosition = (0, -500)\nsizeDelta = (400, 40)\n[component type=\"Image\"]\n"
         "[component type=\"Slider\"]\nminValue = 0\nmaxValue = 10\nwholeNumbers = true\nvalue = 4\n";
}

// Design pixels of a button's centre: the canvas is the screen, y down.
plat::Vec2 at(int x, int y) { return {360.0f + static_cast<float>(x), 640.0f - static_cast<float>(y)}; }

class FocusTest : public RenderTest {
 protected:
  void SetUp() override { load(focusScene()); }
  plat::Input& input() { return engine.service<plat::Input>(); }
  plat::Ui& ui() { return engine.service<plat::Ui>(); }
  std::vector<std::string>& clicks() { return engine.require("Probe").require<FocusTestProbe>().clicks; }
  std::string focused() {
    plat::Component* c = input().focusedControl();
    return c ? c->object().name() : "";
  }
  std::string hovered() {
    plat::Component* c = input().hoveredControl();
    return c ? c->object().name() : "";
  }
  void keys(const std::vector<Key>& ks) {
    for (Key k : ks) input().keyDown(k);
  }
  void step() { engine.frame(1.0 / 60); }
  // Inactive at the start, so found by path.
  plat::Object& panel() { return *engine.findByPath("Canvas/Panel"); }
  plat::Object& volume() { return *engine.findByPath("Canvas/Volume"); }
  // The ring on A, then into the panel that covers it, on Yes.
  void tabIntoThePanel() {
    keys({Key::Tab});
    panel().setActive(true);
    step();
    keys({Key::Tab});
  }
};

struct FocusCase {
  const char* name;
  bool panelOpen;
  std::vector<Key> keys;
  const char* expected;
};
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.name; }
class FocusMoves : public FocusTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusMoves, TheKeysReachTheControlsAPressCouldReach) {
  const FocusCase& c = GetParam();
  panel().setActive(c.panelOpen);
  step();
  keys(c.keys);
  EXPECT_EQ(focused(), c.expected);
  EXPECT_EQ(ui().focusedObject(), &engine.require(c.expected)) << "the ring is where the focus is";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FocusMoves,
    ::testing::Values(
        FocusCase{"tab from nothing starts at the first", false, {Key::Tab}, "A"},
        FocusCase{"tab skips the greyed out the hidden and the one beyond the screen", false,
                  {Key::Tab, Key::Tab, Key::Tab}, "D"},
        FocusCase{"tab goes round", false, {Key::Tab, Key::Tab, Key::Tab, Key::Tab}, "A"},
        FocusCase{"shift tab from nothing starts at the last", false, {Key::BackTab}, "D"},
        FocusCase{"shift tab goes back", false, {Key::BackTab, Key::BackTab}, "B"},
        FocusCase{"right goes to the nearest that way", false, {Key::Tab, Key::Right}, "B"},
        FocusCase{"down goes below", false, {Key::Tab, Key::Down}, "D"},
        FocusCase{"up from below comes back", false, {Key::Tab, Key::Down, Key::Up}, "A"},
        FocusCase{"nothing that way stays", false, {Key::Tab, Key::Left}, "A"},
        FocusCase{"up from nothing starts at the last", false, {Key::Up}, "D"},
        FocusCase{"the panel's controls only", true, {Key::Tab, Key::Tab, Key::Tab}, "Yes"},
        FocusCase{"the panel's arrows", true, {Key::Tab, Key::Right}, "No"},
        FocusCase{"the panel's controls from the end", true, {Key::BackTab}, "No"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

TEST_F(FocusTest, EnterAndSpacePressTheControlInTheRingAndNothingElse) {
  keys({Key::Enter, Key::Space});
  EXPECT_TRUE(clicks().empty()) << "nothing is focused yet";
  keys({Key::Tab, Key::Enter, Key::Right, Key::Space});
  EXPECT_EQ(clicks(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(focused(), "B") << "a press keeps the focus";
}

TEST_F(FocusTest, APressPutsTheRingAwayAndTheNextTabGoesOnFromWhatWasPressed) {
  keys({Key::Tab});
  input().pressAt(at(0, 300));
  EXPECT_EQ(clicks(), std::vector<std::string>{"B"});
  EXPECT_EQ(focused(), "");
  EXPECT_EQ(ui().focusedObject(), nullptr);
  step();
  EXPECT_EQ(ui().focusedObject(), nullptr) << "a frame does not bring it back";
  keys({Key::Tab});
  EXPECT_EQ(focused(), "D");
}

TEST_F(FocusTest, TheRingWaitsBehindAPanelAndComesBackWhenItCloses) {
  keys({Key::Tab, Key::Right});
  panel().setActive(true);
  step();
  EXPECT_EQ(ui().focusedObject(), nullptr);
  keys({Key::Enter});
  EXPECT_TRUE(clicks().empty()) << "B is under the veil";
  panel().setActive(false);
  step();
  EXPECT_EQ(focused(), "B");
  EXPECT_EQ(ui().focusedObject(), &engine.require("B"));
}

TEST_F(FocusTest, OnASliderLeftAndRightMoveItsValueAndUpAndDownLeaveIt) {
  volume().setActive(true);
  step();
  auto& slider = volume().require<plat::Slider>();
  keys({Key::BackTab});
  ASSERT_EQ(focused(), "Volume");
  keys({Key::Right, Key::Right, Key::Right, Key::Left});
  EXPECT_EQ(slider.value(), 6);
  keys({Key::Right, Key::Right, Key::Right, Key::Right, Key::Right});
  EXPECT_EQ(slider.value(), 10) << "held to its range";
  keys({Key::Up});
  EXPECT_EQ(focused(), "B") << "straight above it, nearer than D aside";
}

// The ring is drawn around the control, clear of it, in the purple of the
// game's controls; gone once the pointer is used.
TEST_F(FocusTest, TheRingIsDrawnAroundTheFocusedControl) {
  // A's right edge is at design x 220, its middle at y 340.
  const int x = 220 + 6, y = 340;
  EXPECT_EQ(pixel(frame(), x, y), kBackground);
  keys({Key::Tab});
  const Rgb ring = pixel(frame(), x, y);
  EXPECT_GT(ring.b, ring.g + 60) << ring;
  EXPECT_GT(ring.r, ring.g + 40) << ring;
  EXPECT_EQ(pixel(frame(), 220 - 10, y), (Rgb{255, 255, 255})) << "the control itself is left alone";
  input().pressAt(at(0, -600));
  EXPECT_EQ(pixel(frame(), x, y), kBackground);
}

TEST_F(FocusTest, WithoutAPointerNothingHovers) {
  input().pressAt(at(-200, 300));
  step();
  EXPECT_EQ(hovered(), "");
  EXPECT_EQ(ui().hoveredObject(), nullptr);
}

TEST_F(FocusTest, TheRestingPointerHoversWhatAPressThereWouldReach) {
  input().pointerAt(at(-200, 300));
  EXPECT_EQ(hovered(), "A");
  input().pointerAt(at(200, 300));
  EXPECT_EQ(hovered(), "") << "a greyed-out control takes no presses";
  input().pointerAt(at(0, 300));
  EXPECT_EQ(hovered(), "B");
  input().pointerDown(at(0, 300));
  EXPECT_EQ(hovered(), "") << "a held press shows its own look";
  input().pointerMove(at(-200, 300));
  input().pointerUp(at(-200, 300));
  EXPECT_EQ(hovered(), "A") << "the drag moved the pointer";
  EXPECT_TRUE(clicks().empty());
  panel().setActive(true);
  step();
  EXPECT_EQ(hovered(), "") << "the veil covers it";
  input().pointerAt(at(100, -300));
  EXPECT_EQ(hovered(), "No");
  input().pointerAt(std::nullopt);
  EXPECT_EQ(hovered(), "");
}

// A hovered control grows a little over a few frames, its label with it,
// and shrinks back at once when the pointer leaves.
TEST_F(FocusTest, AHoveredControlGrowsALittle) {
  auto sizeOf = [&](const char* name) {
    for (const plat::Ui::Placed& p : ui().placed())
      if (p.object == &engine.require(name)) return p.size;
    return plat::Vec2{};
  };
  input().pointerAt(at(-200, 300));
  EXPECT_FLOAT_EQ(sizeOf("A").x, 120);
  for (int i = 0; i < 10; ++i) step();
  EXPECT_NEAR(sizeOf("A").x, 120 * 1.08f, 0.01);
  EXPECT_NEAR(sizeOf("A").y, 80 * 1.08f, 0.01);
  EXPECT_FLOAT_EQ(sizeOf("B").x, 120);
  input().pointerAt(at(0, 300));
  EXPECT_FLOAT_EQ(sizeOf("A").x, 120);
}
}  // namespace

namespace {
// A canvas the main camera also captures, as the share screen's photo does.
TEST_F(RenderTest, TheRingIsThePlayersAndNotInAPictureACameraTakes) {
  load(std::string(kCameraNode) + "[node name=\"Probe\"]\n[component type=\"FocusTestProbe\"]\n" +
       "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\nworldCamera = node(\"Main Camera\")\n" +
       button("A", "Canvas", -200, 300));
  engine.service<plat::Input>().keyDown(Key::Tab);
  const int x = 220 + 6, y = 340;
  EXPECT_NE(pixel(frame(), x, y), kBackground) << "the screen shows the ring";
  const plat::Picture photo = engine.service<plat::Graphics>().capture(engine.require("Main Camera").require<plat::Camera>());
  ASSERT_EQ(photo.width, 720);
  EXPECT_EQ(pixel(photo, x, y), kBackground);
  EXPECT_EQ(pixel(photo, 220 - 10, y), (Rgb{255, 255, 255})) << "the canvas is in the picture";
}
}  // namespace

namespace {
// At its low end a slider's knob stands half beyond the track; the ring goes round it.
TEST_F(RenderTest, TheRingTakesInASlidersKnob) {
  load(std::string(kCameraNode) + "[node name=\"Canvas\"]\n[component type=\"Canvas\"]\n" +
       "[node name=\"Volume\" parent=\"Canvas\"]\n[component type=\"RectTransform\"]\nsizeDelta = (400, 40)\n"
       "[component type=\"Image\"]\nsprite = res(\"white.svg\")\n[component type=\"Slider\"]\nvalue = 0\n"
       "handleRect = node(\"Canvas/Volume/Knob\")\n[node name=\"Knob\" parent=\"Canvas/Volume\"]\n"
       "[component type=\"RectTransform\"]\nanchorMin = (0, 0.5)\nanchorMax = (0, 0.5)\nsizeDelta = (64, 64)\n"
       "[component type=\"Image\"]\nsprite = res(\"white.svg\")\n");
  engine.service<plat::Input>().keyDown(Key::Tab);
  // The track runs from x 160, the knob from 128; the ring starts 4 further out.
  const plat::Picture shot = frame();
  EXPECT_EQ(pixel(shot, 128 - 2, 640), kBackground) << "clear of the knob";
  const Rgb ring = pixel(shot, 128 - 6, 640);
  EXPECT_GT(ring.b, ring.g + 60) << ring;
  EXPECT_EQ(pixel(shot, 360, 640 - 32 - 6), ring) << "above the knob's top, not the track's";
}
}  // namespace

namespace {
// The keyboard went into a panel from B: closed, the panel gives the ring back to B.
TEST_F(FocusTest, AClosedPanelGivesTheRingBackToTheControlItCovered) {
  keys({Key::Tab, Key::Right});
  panel().setActive(true);
  step();
  keys({Key::Tab, Key::Right});
  ASSERT_EQ(focused(), "No");
  panel().setActive(false);
  step();
  EXPECT_EQ(focused(), "B");
  EXPECT_EQ(ui().focusedObject(), &engine.require("B"));
  keys({Key::Down});
  EXPECT_EQ(focused(), "D") << "and the keys go on from there";
}

TEST_F(FocusTest, APanelOverAPanelGivesTheRingBackOneAtATime) {
  tabIntoThePanel();
  ASSERT_EQ(focused(), "Yes");
  // A second veil over the panel, from code: an advertisement, say.
  auto& cover = engine.createObject("Cover");
  cover.addComponent<plat::Canvas>().setSortOrder(20);
  auto& veil = engine.createObject("Veil", &cover);
  veil.addComponent<plat::Image>();
  step();
  EXPECT_EQ(focused(), "");
  engine.destroy(&cover);
  step();
  EXPECT_EQ(focused(), "Yes") << "the panel's own control, never covered by a move of the keys";
  panel().setActive(false);
  step();
  EXPECT_EQ(focused(), "A");
}

// The panel's focused control goes while the panel stays: A waits under it.
TEST_F(FocusTest, TheControlUnderAPanelWaitsForThePanelItselfToClose) {
  tabIntoThePanel();
  engine.findByPath("Canvas/Panel/Yes")->setActive(false);
  step();
  EXPECT_EQ(focused(), "");
  panel().setActive(false);
  step();
  EXPECT_EQ(focused(), "A");
}

TEST_F(FocusTest, ACoveredControlThatGoesMeanwhileGetsNoRing) {
  tabIntoThePanel();
  engine.require("A").setActive(false);
  panel().setActive(false);
  step();
  EXPECT_EQ(focused(), "");
  keys({Key::Tab});
  EXPECT_EQ(focused(), "B");
}
}  // namespace
