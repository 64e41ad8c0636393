// The back key and open panels: the panel opened last goes first, and the
// game sees the key only when no panel is open.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/back_panel.h"
#include "platform/ui/input.h"
#include "test_support.h"

using namespace plat;

namespace {

class BackPanelProbe : public Component {
  PLAT_COMPONENT(BackPanelProbe)
 public:
  PLAT_HANDLER(closeB)() { ++bCloses; }
  int bCloses = 0;
  int gameBacks = 0;

 protected:
  void update() override { gameBacks += engine().service<Input>().backKeyDown(); }
};

}  // namespace

PLAT_REGISTER(BackPanelProbe);

namespace {

// A closes by going inactive; B by its own handler (which here leaves it
// open, as a close animation would for a while); Q holds the key; C sits in
// a box that can go inactive around it.
const char* kScene = R"(
[node name="Probe"]
[component type="BackPanelProbe"]
[node name="A" active=false]
[component type="BackPanel"]
[node name="B" active=false]
[component type="BackPanel"]
onBack = [call("Probe", "BackPanelProbe.closeB")]
[node name="Q" active=false]
[component type="BackPanel"]
holdsBack = true
[node name="Box"]
[node name="C" parent="Box" active=false]
[component type="BackPanel"]
)";

struct Case {
  const char* name;
  // Each step shows ("+A") or hides ("-A") an object, in order.
  std::vector<std::string> steps;
  std::string open;  // the panels active after one back key, in A B Q C order
  int bCloses;
  bool gameSees;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case kCases[] = {
    {"nothing open: the game has it", {}, "", 0, true},
    {"one panel: it closes", {"+A"}, "", 0, false},
    {"the last opened goes first", {"+A", "+B"}, "AB", 1, false},
    {"opening order, not scene order", {"+B", "+A"}, "B", 0, false},
    {"a question holds the key and keeps what is below", {"+A", "+Q"}, "AQ", 0, false},
    {"a panel closed by other means is out of the stack", {"+A", "+B", "-B"}, "", 0, false},
    {"opened again, it is on top again", {"+A", "+B", "-A", "+A"}, "B", 0, false},
    {"a panel whose box goes away is closed", {"+Box/C", "-Box"}, "", 0, true},
    {"its box back, it is open again", {"+A", "+Box/C", "-Box", "+Box"}, "A", 0, false},
};

class BackPanelTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.loadSceneFromText(kScene, "back.scene", "Back")); }
  Object& at(const std::string& path) { return *engine.findByPath(path); }
  BackPanelProbe& probe() { return at("Probe").require<BackPanelProbe>(); }

  testing_support::TempDir dir;
  Engine engine{testing_support::configIn(dir)};
};

TEST_P(BackPanelTest, TheBackKeyGoesToTheTopPanel) {
  const Case& c = GetParam();
  for (const std::string& step : c.steps) at(step.substr(1)).setActive(step[0] == '+');
  engine.frame(1.0 / 60);
  engine.service<Input>().keyDown(Key::Escape);
  engine.frame(1.0 / 60);
  std::string open;
  for (const char* path : {"A", "B", "Q", "Box/C"})
    if (at(path).activeInHierarchy()) open += path[std::string_view(path).size() - 1];
  EXPECT_EQ(open, c.open);
  EXPECT_EQ(probe().bCloses, c.bCloses);
  EXPECT_EQ(probe().gameBacks, c.gameSees ? 1 : 0);
  engine.frame(1.0 / 60);
  EXPECT_EQ(probe().gameBacks, c.gameSees ? 1 : 0) << "one press, one step back";
}

INSTANTIATE_TEST_SUITE_P(Cases, BackPanelTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return testing_support::caseName(i.param.name); });

// Each press takes one step: the panels go top first, then the game has it.
TEST_F(BackPanelTest, EachPressClosesOnePanelTopFirst) {
  at("Box/C").setActive(true);
  at("A").setActive(true);
  Input& input = engine.service<Input>();
  const std::vector<std::string> expected = {"C", ""};  // A went first
  for (const std::string& left : expected) {
    input.keyDown(Key::Escape);
    engine.frame(1.0 / 60);
    std::string open;
    if (at("A").activeSelf()) open += "A";
    if (at("Box/C").activeSelf()) open += "C";
    EXPECT_EQ(open, left);
  }
  EXPECT_EQ(probe().gameBacks, 0);
  input.keyDown(Key::Escape);
  engine.frame(1.0 / 60);
  EXPECT_EQ(probe().gameBacks, 1);
  EXPECT_EQ(input.topPanel(), nullptr);
}

// A panel made in code joins with the same component and its own listener.
TEST_F(BackPanelTest, APanelMadeInCodeJoinsWithTheComponent) {
  at("A").setActive(true);
  int closes = 0;
  at("Box").addComponent<BackPanel>().onBack.addListener([&](const Arg&) { ++closes; });
  engine.service<Input>().keyDown(Key::Escape);
  engine.frame(1.0 / 60);
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(at("A").activeSelf()) << "the panel opened last went first";
  EXPECT_EQ(probe().gameBacks, 0);
}

}  // namespace
