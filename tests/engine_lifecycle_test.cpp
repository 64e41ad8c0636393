/*
 * Runs an engine on small scenes written as text and checks what its components and objects do. A
 * Recorder component appends a "tag:hook" line to one shared journal whenever a hook fires, and
 * each lifecycle case loads a scene, drives the engine through its own function and compares the
 * whole journal with the expected list. The plain tests after them build their own engine and
 * check error logging, lookup by name, references to destroyed objects, transforms and child
 * access, without reading the journal.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;

namespace {

// One list serves the whole process and outlives each engine, so a test that compares it must
// clear it first.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Component {
  PLAT_COMPONENT(Recorder)
 public:
  PLAT_FIELD(std::string, tag) = "r";
  PLAT_FIELD(bool, throwInUpdate) = false;
  int updates = 0;

 protected:
  void awake() override { journal().push_back(tag + ":awake"); }
  void onEnable() override { journal().push_back(tag + ":enable"); }
  void start() override { journal().push_back(tag + ":start"); }
  // Counts each call but journals only the first, so running two frames still adds a single
  // "a:update" line. The count goes up before the throw, so a failing update is counted too.
  void update() override {
    ++updates;
    if (updates == 1) journal().push_back(tag + ":update");
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void onDisable() override { journal().push_back(tag + ":disable"); }
  void onAppFocus(bool f) override { journal().push_back(tag + (f ? ":focus" : ":blur")); }
  void onDestroy() override { journal().push_back(tag + ":destroy"); }
};

PLAT_REGISTER(Recorder);

// The expected list is the entire journal after act returns, including any "--" line that act
// pushes to separate two phases.
struct LifecycleCase {
  const char* name;
  const char* scene;
  std::function<void(Engine&)> act;
  std::vector<std::string> expected;
};
// GoogleTest calls this to show the parameter in its messages, which then carry the case name.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksRunInOrder) {
  const LifecycleCase& c = GetParam();
  // Must come before the load, because loading an active scene already runs awake and enable.
  journal().clear();
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText(c.scene, "fixture.scene", "Fixture"));
  c.act(e);
  EXPECT_EQ(journal(), c.expected);
}

const char* kOne = "[node name=\"A\"]\n[component type=\"Recorder\"]\ntag = \"a\"\n";
const char* kInactive = "[node name=\"A\" active=false]\n[component type=\"Recorder\"]\ntag = \"a\"\n";
const char* kDisabled = "[node name=\"A\"]\n[component type=\"Recorder\" enabled=false]\ntag = \"a\"\n";
const char* kNested =
    "[node name=\"P\"]\n[component type=\"Recorder\"]\ntag = \"p\"\n"
    "[node name=\"C\" parent=\"P\"]\n[component type=\"Recorder\"]\ntag = \"c\"\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, LifecycleOrder,
    ::testing::Values(
        LifecycleCase{"load_and_run", kOne, [](Engine& e) { runFrames(e, 2); },
                      {"a:awake", "a:enable", "a:start", "a:update"}},
        LifecycleCase{"inactive_waits", kInactive,
                      [](Engine& e) {
                        runFrames(e, 2);
                        journal().push_back("--");
                        // Looked up by path because find skips inactive objects. The "--" comes
                        // first in the expected list, so an inactive object does not even get
                        // awake until this call.
                        e.findByPath("A")->setActive(true);
                        runFrames(e, 1);
                      },
                      {"--", "a:awake", "a:enable", "a:start", "a:update"}},
        LifecycleCase{"disabled_component_awakes_only", kDisabled,
                      [](Engine& e) {
                        runFrames(e, 2);
                        journal().push_back("--");
                        // The object itself is active, so find reaches it. Awake ran despite the
                        // disabled component, while enable, start and update waited for this call.
                        e.find("A")->getComponent<Recorder>()->setEnabled(true);
                        runFrames(e, 1);
                      },
                      {"a:awake", "--", "a:enable", "a:start", "a:update"}},
        LifecycleCase{"reactivation_enables_again_without_restart", kOne,
                      [](Engine& e) {
                        runFrames(e, 1);
                        Object* a = e.find("A");
                        // Both changes fall between two frames and journal disable, then enable.
                        // Start does not run again, and the update of the next frame leaves no
                        // line because it is not the first.
                        a->setActive(false);
                        a->setActive(true);
                        runFrames(e, 1);
                      },
                      {"a:awake", "a:enable", "a:start", "a:update", "a:disable", "a:enable"}},
        LifecycleCase{"parent_deactivation_reaches_children", kNested,
                      [](Engine& e) {
                        // Drops the lines from loading. No frame runs afterwards, so both disable
                        // hooks must fire inside setActive, parent before child.
                        journal().clear();
                        e.find("P")->setActive(false);
                      },
                      {"p:disable", "c:disable"}},
        LifecycleCase{"focus_then_destroy", kOne,
                      [](Engine& e) {
                        runFrames(e, 1);
                        e.setAppFocus(false);
                        e.setAppFocus(true);
                        e.destroy(e.find("A"));
                        runFrames(e, 1);
                      },
                      {"a:awake", "a:enable", "a:start", "a:update", "a:blur", "a:focus", "a:disable",
                       "a:destroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Engine, ExceptionInUpdateIsLoggedWithNamesAndTheLoopGoesOn) {
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText(
      "[node name=\"Bad\"]\n[component type=\"Recorder\"]\nthrowInUpdate = true\n"
      "[node name=\"Good\"]\n[component type=\"Recorder\"]\n",
      "f.scene", "F"));
  // Created after the load, so the three errors counted below come from the three frames, one per
  // throw.
  log::Capture cap;
  runFrames(e, 3);
  EXPECT_EQ(e.find("Good")->getComponent<Recorder>()->updates, 3);
  ASSERT_EQ(cap.errors().size(), 3u);
  EXPECT_EQ(cap.errors()[0], "Exception in update of Bad (Recorder): boom");
}

TEST(Engine, FindSeesOnlyActiveObjectsByExactName) {
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText(
      "[node name=\"Hit_03\" active=false]\n[node name=\"Box\"]\n[node name=\"Hit_03\" parent=\"Box\"]\n"
      "[node name=\"hit_03\"]\n",
      "f.scene", "F"));
  // Of the three similar names, the root "Hit_03" is inactive and "hit_03" differs in case, which
  // leaves the one under Box.
  Object* found = e.find("Hit_03");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->path(), "Box/Hit_03");
  // The child's own flag is untouched, yet an inactive parent is enough to hide it from find.
  e.find("Box")->setActive(false);
  EXPECT_EQ(e.find("Hit_03"), nullptr);
  EXPECT_THROW(e.require("Hit_03"), MissingObjectError);
}

TEST(Engine, ReferencesToDestroyedObjectsRaiseMissingObject) {
  Engine e;
  Object& a = e.createObject("A");
  Recorder& r = a.addComponent<Recorder>();
  Ref<Object> ref(&a);
  Ref<Recorder> cref(&r);
  EXPECT_EQ(ref->name(), "A");
  e.destroy(&a);
  // The reference turns false as soon as destroy is called, before a frame has run to free the
  // object.
  EXPECT_FALSE(ref);
  EXPECT_THROW(ref->name(), MissingObjectError);
  runFrames(e, 1);  // now freed
  EXPECT_THROW(cref.get(), MissingObjectError);
  EXPECT_EQ(cref.tryGet(), nullptr);
}

TEST(Engine, WorldPositionFollowsParentTransform) {
  Engine e;
  Object& p = e.createObject("P");
  Object& c = e.createObject("C", &p);
  p.setLocalPosition({1, 2, 0});
  p.setLocalScale({2, 2, 2});
  c.setLocalPosition({1, -1, 0});
  // Parent position plus scaled local offset: x is 1 + 2 * 1 = 3 and y is 2 + 2 * -1 = 0.
  EXPECT_NEAR(c.position().x, 3, 1e-5);
  EXPECT_NEAR(c.position().y, 0, 1e-5);
  c.setPosition({-1, 4, 0});
  // The inverse of the above: x is (-1 - 1) / 2 = -1 and y is (4 - 2) / 2 = 1.
  EXPECT_NEAR(c.localPosition().x, -1, 1e-5);
  EXPECT_NEAR(c.localPosition().y, 1, 1e-5);
  p.setLocalEulerAngles({0, 0, 90});
  // The local offset (-1, 1) scales to (-2, 2), and a quarter turn about z makes it (-2, -2),
  // which is added to the parent's (1, 2).
  EXPECT_NEAR(c.position().x, 1 - 2, 1e-4);
  EXPECT_NEAR(c.position().y, 2 - 2, 1e-4);
}

TEST(Engine, ChildByIndexOutOfRangeIsMissingObject) {
  Engine e;
  Object& p = e.createObject("P");
  e.createObject("C0", &p);
  EXPECT_EQ(p.child(0)->name(), "C0");
  EXPECT_EQ(p.childCount(), 1u);
  // With one child, index 1 equals the count and is already out of range.
  EXPECT_THROW(p.child(1), MissingObjectError);
}

}  // namespace
