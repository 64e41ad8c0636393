/*
 * Checks how scene text becomes live objects, how a broken scene is refused, how scenes replace
 * each other and how templates are copied. Holder has a field for each kind of value and handlers
 * that record their calls, so a test can load text, read the fields back and fire the wiring.
 * Keeper covers objects that outlive a load: its static pointer links the copies made by
 * successive scenes. Refusals are tested by loading a good scene first, then a bad one, and
 * comparing the single captured error line and the scene that remains.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;
using testing_support::TempDir;

namespace {

struct Slot {
  std::string label;
  int count = 0;
  std::vector<float> weights;
};

}  // namespace

namespace plat {
// Lets scene text fill a Slot: in `{label = "a", count = 2}` each key is matched to the member
// listed under that name. The key also appears in error lines, as in "item 0: count: expected a
// whole number".
template <>
struct RecordDescription<Slot> {
  template <class B>
  static void describe(B& b) {
    b.field("label", &Slot::label).field("count", &Slot::count).field("weights", &Slot::weights);
  }
};
}  // namespace plat

namespace {

// Keeps the first one alive across loads; later copies remove themselves.
class Keeper : public Component {
  PLAT_COMPONENT(Keeper)
 public:
  // Shared by all engines in the process and not reset when one ends, so SceneLoads clears it
  // before each test.
  static Keeper* instance;
  int awakes = 0;

 protected:
  void awake() override {
    // Returning before the assignment keeps `instance` on the first Keeper. The Ref check makes a
    // pointer whose component is no longer there count as free, so the next copy can take its
    // place.
    if (instance && Ref<Keeper>(instance)) {
      engine().destroy(&object());
      return;
    }
    instance = this;
    object().dontDestroyOnLoad();
  }
};
Keeper* Keeper::instance = nullptr;
PLAT_REGISTER(Keeper);

class Holder : public Component {
  PLAT_COMPONENT(Holder)
 public:
  // `calls`, unlike the fields, is a plain member; the handlers leave their trace there.
  PLAT_FIELD(int, number) = 0;
  PLAT_FIELD(float, ratio) = 0;
  PLAT_FIELD(bool, flag) = false;
  PLAT_FIELD(std::string, text);
  PLAT_FIELD(Vec3, where){};
  PLAT_FIELD(std::vector<int>, list);
  PLAT_FIELD(std::vector<Slot>, slots);
  PLAT_FIELD(Ref<Object>, target);
  PLAT_FIELD(Ref<Holder>, peer);
  PLAT_FIELD(Event, onPress);
  std::vector<std::string> calls;

  // The argument comes from the wiring: `call("H", "Holder.hit", 4)` leaves "hit 4".
  PLAT_HANDLER(hit)(int i) { calls.push_back("hit " + std::to_string(i)); }
  PLAT_HANDLER(named)(std::string s) { calls.push_back("named " + s); }
  PLAT_HANDLER(fail)() { throw std::runtime_error("failed"); }
};

PLAT_REGISTER(Holder);

TEST(SceneFile, FieldsOfEveryKindAreRead) {
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText(R"(
# every kind of value
[node name="Root"]
position = (1, 2, 3)
scale = (2, 2, 2)

[node name="Item 1" parent="Root" active=false]

[node name="Other"]
[component type="Holder"]

[node name="H"]
[component type="Holder"]
number = -7
ratio = 0.25
flag = true
text = "Hello \"you\""
where = (1.5, -2)
list = [1, 2,
        3]   # lists may span lines
slots = [{label = "a", count = 2, weights = [0.5, 1]}, {label = "b"}]
target = node("Root/Item 1")
peer = node("Other")
onPress = [call("H", "Holder.hit", 4), call("Other", "Holder.named", "x")]
)",
                                  "kinds.scene", "Kinds"));
  Holder* h = e.find("H")->getComponent<Holder>();
  EXPECT_EQ(h->number, -7);
  EXPECT_FLOAT_EQ(h->ratio, 0.25f);
  EXPECT_TRUE(h->flag);
  EXPECT_EQ(h->text, "Hello \"you\"");
  // The scene gives only two numbers, (1.5, -2), and z stays 0.
  EXPECT_EQ(h->where, (Vec3{1.5f, -2, 0}));
  EXPECT_EQ(h->list, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(h->slots.size(), 2u);
  EXPECT_EQ(h->slots[0].count, 2);
  EXPECT_EQ(h->slots[1].label, "b");
  // Item 1 is inactive, yet a path still leads to it.
  EXPECT_EQ(h->target->path(), "Root/Item 1");
  // `node("Other")` names an object, but the field wants a Holder, so the reference settles on
  // that object's Holder.
  EXPECT_TRUE(h->peer.is(e.find("Other")->getComponent<Holder>()));
  EXPECT_EQ(e.find("Root")->localScale(), (Vec3{2, 2, 2}));
  // One invoke runs both calls of the list, each on its own object: "hit 4" on H and "named x" on
  // Other.
  h->onPress.invoke();
  EXPECT_EQ(h->calls, std::vector<std::string>{"hit 4"});
  EXPECT_EQ(e.find("Other")->getComponent<Holder>()->calls, std::vector<std::string>{"named x"});
}

TEST(SceneFile, AnExceptionInAWiredHandlerIsLoggedWithItsNameAndTheRestStillRun) {
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText(
      "[node name=\"H\"]\n[component type=\"Holder\"]\n"
      "onPress = [call(\"H\", \"Holder.fail\"), call(\"H\", \"Holder.hit\", 2)]\n",
      "wired.scene", "Wired"));
  Holder* h = e.find("H")->getComponent<Holder>();
  // Started after the load, so only errors from the invoke are captured.
  log::Capture cap;
  h->onPress.invoke();
  EXPECT_EQ(h->calls, std::vector<std::string>{"hit 2"});
  EXPECT_EQ(cap.errors(), std::vector<std::string>{"Exception in handler fail of H (Holder): failed"});
}

// `expectedLine` leaves out the "Scene refused: " prefix, which the test adds itself.
struct BrokenCase {
  const char* name;
  const char* text;
  const char* expectedLine;
};
// Makes the test framework print the case's name instead of the raw bytes of the struct.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenScene : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScene, IsRefusedWithOneLineAndTheGameStaysWhereItWas) {
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText("[node name=\"Old\"]\n", "old.scene", "Old"));
  log::Capture cap;
  EXPECT_FALSE(e.loadSceneFromText(GetParam().text, "bad.scene", "Bad"));
  ASSERT_EQ(cap.errors().size(), 1u);
  EXPECT_EQ(cap.errors()[0], std::string("Scene refused: ") + GetParam().expectedLine);
  // The old objects are still present, so a refused scene must not have cleared anything before
  // its fault was found.
  EXPECT_NE(e.find("Old"), nullptr);
  EXPECT_EQ(e.activeSceneName(), "Old");
  // The engine must still be able to run a frame after the refusal.
  runFrames(e, 1);
}

// Each expected line holds the file, the line counted from 1 and, once a node is known, its path.
// In "unknown_field" the misspelt key is on the fourth line and its node B sits under A, which
// gives "bad.scene:4: A/B". List items are counted from 0, so the only slot in
// "wrong_record_field" is "item 0".
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenScene,
    ::testing::Values(
        BrokenCase{"syntax", "[node name=\"A\"]\n[component type=\"Holder\"]\nnumber = = 3\n",
                   "bad.scene:3: unexpected '='"},
        BrokenCase{"unknown_component", "[node name=\"A\"]\n[component type=\"Nope\"]\n",
                   "bad.scene:2: A: unknown component Nope"},
        BrokenCase{"unknown_field", "[node name=\"A\"]\n[node name=\"B\" parent=\"A\"]\n[component type=\"Holder\"]\nnumbr = 3\n",
                   "bad.scene:4: A/B: Holder.numbr: unknown field"},
        BrokenCase{"missing_object", "[node name=\"A\"]\n[component type=\"Holder\"]\ntarget = node(\"Nowhere\")\n",
                   "bad.scene:3: A: Holder.target: no object at \"Nowhere\""},
        BrokenCase{"wrong_type", "[node name=\"A\"]\n[component type=\"Holder\"]\nnumber = \"seven\"\n",
                   "bad.scene:3: A: Holder.number: expected a whole number, got a text"},
        BrokenCase{"wrong_record_field", "[node name=\"A\"]\n[component type=\"Holder\"]\nslots = [{count = 1.5}]\n",
                   "bad.scene:3: A: Holder.slots: item 0: count: expected a whole number, got a number"},
        BrokenCase{"bad_wiring_argument",
                   "[node name=\"A\"]\n[component type=\"Holder\"]\nonPress = [call(\"A\", \"Holder.hit\", true)]\n",
                   "bad.scene:3: A: Holder.onPress: hit takes a whole number, was given true/false"},
        BrokenCase{"vector_of_five", "[node name=\"A\"]\nposition = (1, 2, 3, 4, 5)\n",
                   "bad.scene:2: a vector has 2 to 4 numbers"},
        BrokenCase{"vector_of_one", "[node name=\"A\"]\nposition = (1)\n", "bad.scene:2: a vector has 2 to 4 numbers"},
        BrokenCase{"unterminated_text", "[node name=\"A\n", "bad.scene:1: unterminated text"}),
    [](const auto& info) { return std::string(info.param.name); });

class SceneLoads : public ::testing::Test {
 protected:
  // Both scenes hold a Manager with a Keeper, plus a local object of their own. The locals show
  // which scene is present, and the managers would double if the later copy did not remove itself.
  // The order in the build list sets the indexes: First is 0 and Second is 1.
  void SetUp() override {
    Keeper::instance = nullptr;
    dir.write("scenes/build_list.txt", "First\nSecond\n");
    dir.write("scenes/First.scene",
              "[node name=\"Manager\"]\n[component type=\"Keeper\"]\n[node name=\"Local1\"]\n");
    dir.write("scenes/Second.scene",
              "[node name=\"Manager\"]\n[component type=\"Keeper\"]\n[node name=\"Local2\"]\n");
  }
  TempDir dir;
};

TEST_F(SceneLoads, SurvivorsStayAndASecondCopyRemovesItself) {
  Engine e(testing_support::configIn(dir));
  ASSERT_EQ(e.sceneCount(), 2);
  std::vector<std::string> loaded;
  e.onSceneLoaded([&](const std::string& n) { loaded.push_back(n); });
  // Unlike loadScene below, this has loaded the scene by the time it returns, so `instance` can be
  // read at once.
  ASSERT_TRUE(e.loadSceneNow("First"));
  Keeper* first = Keeper::instance;
  ASSERT_NE(first, nullptr);

  e.loadScene(1);
  EXPECT_NE(e.find("Local1"), nullptr) << "a load waits for the end of the frame";
  runFrames(e, 1);
  EXPECT_EQ(e.activeSceneName(), "Second");
  EXPECT_EQ(e.activeSceneIndex(), 1);
  EXPECT_EQ(e.find("Local1"), nullptr);
  EXPECT_NE(e.find("Local2"), nullptr);
  EXPECT_EQ(Keeper::instance, first);
  // Gives the second Manager's removal one more frame to finish before the roots are counted.
  runFrames(e, 1);
  size_t managers = 0;
  for (auto& r : e.roots())
    if (r->name() == "Manager") ++managers;
  EXPECT_EQ(managers, 1u);
  EXPECT_EQ(e.find("Manager")->getComponent<Keeper>(), first);

  e.loadScene("First");
  // One frame for the load, one for the new copy to go.
  runFrames(e, 2);
  EXPECT_EQ(Keeper::instance, first);
  // The listener hears the immediate load as well as the two that waited for the end of a frame.
  EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second", "First"}));
}

TEST_F(SceneLoads, AMissingSceneOrIndexIsAnErrorLineAndNothingChanges) {
  Engine e(testing_support::configIn(dir));
  ASSERT_TRUE(e.loadSceneNow("First"));
  log::Capture cap;
  // The build list has only indexes 0 and 1, so 7 names no scene.
  e.loadScene(7);
  e.loadScene("Nowhere");
  runFrames(e, 1);
  EXPECT_EQ(cap.errors().size(), 2u);
  EXPECT_EQ(e.activeSceneName(), "First");
  EXPECT_NE(e.find("Local1"), nullptr);
}

TEST(SceneTemplates, ACopyGetsReferencesIntoItselfAndTheSceneKeepsNone) {
  Engine e;
  // Slot refers to its own child through `target` and to an object outside it through `peer`; the
  // copies must treat the two differently.
  ASSERT_TRUE(e.loadSceneFromText(R"(
[node name="Grid"]
[component type="Holder"]
[node name="Slot" template=true]
[component type="Holder"]
target = node("Slot/Icon")
peer = node("Grid")
[node name="Icon" parent="Slot"]
)",
                                  "t.scene", "T"));
  // A template is not found as an object of the scene; it can only be copied by name.
  EXPECT_EQ(e.find("Slot"), nullptr);
  Object* a = e.instantiate("Slot", e.find("Grid"));
  Object* b = e.instantiate("Slot", e.find("Grid"));
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // "Slot/Icon" is followed inside each copy, so `a` and `b` point at their own first child and
  // not at a shared one.
  EXPECT_EQ(a->getComponent<Holder>()->target.get(), a->child(0));
  EXPECT_EQ(b->getComponent<Holder>()->target.get(), b->child(0));
  // Grid lies outside the template, so the copy keeps pointing at the one in the scene.
  EXPECT_TRUE(a->getComponent<Holder>()->peer.is(e.find("Grid")->getComponent<Holder>()));
  EXPECT_EQ(e.find("Grid")->childCount(), 2u);
  // An unknown template throws, whereas loading an unknown scene only logs an error.
  EXPECT_THROW(e.instantiate("Nope"), MissingObjectError);
}

}  // namespace
