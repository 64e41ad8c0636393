/*
 * Pins down the order in which the engine calls component hooks, and how lookup, references,
 * transforms and shutdown behave around them. The table cases load a small scene from text, act on
 * it and compare a journal shared by the whole process with the expected entries. That journal
 * outlives each engine, so a test clears it before relying on its contents. Hooks such as awake
 * and onEnable can run inside the call that causes them, while start and update need a frame; many
 * cases write "--" into the journal to show on which side of a step an entry falls.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;

namespace {

// One list for all recorders of all engines, so entries from different objects keep their relative
// order. It is never emptied by itself, and an engine that shuts down still adds to it.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Recorder : public Component {
  PLAT_COMPONENT(Recorder)
 public:
  // The tag is a constructor argument because addComponent on an active object calls awake before
  // it returns; a tag set afterwards would be too late for the "b:awake" entry.
  explicit Recorder(std::string t = "r") { tag = std::move(t); }
  PLAT_FIELD(std::string, tag);
  PLAT_FIELD(bool, throwInUpdate) = false;
  int updates = 0;
  std::function<void(Recorder&)> inStart, inUpdate;  // each runs once

 protected:
  void awake() override { journal().push_back(tag + ":awake"); }
  void onEnable() override { journal().push_back(tag + ":enable"); }
  void start() override {
    journal().push_back(tag + ":start");
    // Emptied before it is called, so the action cannot run a second time, even if it leads back
    // here.
    if (inStart) std::exchange(inStart, nullptr)(*this);
  }
  void update() override {
    ++updates;
    // Only the first update is journalled, so the expected lists do not depend on how many frames
    // a case runs; `updates` still counts them all.
    if (updates == 1) journal().push_back(tag + ":update");
    if (inUpdate) std::exchange(inUpdate, nullptr)(*this);
    // Thrown last, so an update that fails has already been counted and journalled.
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void onDisable() override { journal().push_back(tag + ":disable"); }
  void onAppFocus(bool f) override { journal().push_back(tag + (f ? ":focus" : ":blur")); }
  void onDestroy() override { journal().push_back(tag + ":destroy"); }
};

PLAT_REGISTER(Recorder);

struct LifecycleCase {
  const char* name;
  const char* scene;
  std::function<void(Engine&)> act;
  std::vector<std::string> expected;
};
// Lets googletest show a failing case by its name rather than by the bytes of the struct.
void PrintTo(const LifecycleCase& c, std::ostream* os) { *os << c.name; }

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksRunInOrder) {
  const LifecycleCase& c = GetParam();
  // The previous case's engine wrote its shutdown entries after that case was compared.
  journal().clear();
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText(c.scene, "fixture.scene", "Fixture"));
  c.act(e);
  // The engine is still alive here, so entries from its shutdown are not part of any expected
  // list.
  EXPECT_EQ(journal(), c.expected);
}

const char* kOne = "[node name=\"A\"]\n[component type=\"Recorder\"]\ntag = \"a\"\n";
const char* kInactive = "[node name=\"A\" active=false]\n[component type=\"Recorder\"]\ntag = \"a\"\n";
const char* kDisabled = "[node name=\"A\"]\n[component type=\"Recorder\" enabled=false]\ntag = \"a\"\n";
const char* kTwo =
    "[node name=\"A\"]\n[component type=\"Recorder\"]\ntag = \"a\"\n"
    "[node name=\"B\"]\n[component type=\"Recorder\"]\ntag = \"b\"\n";
// In stands before A in the text but under an inactive parent, so it is not awoken on loading
// while A is.
const char* kBesideInactive =
    "[node name=\"Off\" active=false]\n[node name=\"In\" parent=\"Off\"]\n[component type=\"Recorder\"]\n"
    "tag = \"i\"\n[node name=\"A\"]\n[component type=\"Recorder\"]\ntag = \"a\"\n";
// The template itself journals nothing; every t and u entry comes from a copy. Off is there as an
// inactive parent to copy into.
const char* kTemplate =
    "[node name=\"Off\" active=false]\n"
    "[node name=\"T\" template=true]\n[component type=\"Recorder\"]\ntag = \"t\"\n"
    "[node name=\"Inner\" parent=\"T\"]\n[component type=\"Recorder\"]\ntag = \"u\"\n";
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
                        e.findByPath("A")->setActive(true);
                        runFrames(e, 1);
                      },
                      {"--", "a:awake", "a:enable", "a:start", "a:update"}},
        LifecycleCase{"disabled_component_awakes_only", kDisabled,
                      [](Engine& e) {
                        runFrames(e, 2);
                        journal().push_back("--");
                        // Awake already ran on loading, since the object is active and only the
                        // component is disabled. Switching it on therefore adds enable, and the
                        // next frame start and update.
                        e.find("A")->getComponent<Recorder>()->setEnabled(true);
                        runFrames(e, 1);
                      },
                      {"a:awake", "--", "a:enable", "a:start", "a:update"}},
        LifecycleCase{"reactivation_enables_again_without_restart", kOne,
                      [](Engine& e) {
                        runFrames(e, 1);
                        Object* a = e.find("A");
                        // Both switches act at once and give a:disable and a:enable. Start is not
                        // repeated, and the later update is not journalled because it is no longer
                        // the first.
                        a->setActive(false);
                        a->setActive(true);
                        runFrames(e, 1);
                      },
                      {"a:awake", "a:enable", "a:start", "a:update", "a:disable", "a:enable"}},
        LifecycleCase{"parent_deactivation_reaches_children", kNested,
                      [](Engine& e) {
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
                       "a:destroy"}},
        LifecycleCase{"added_in_update_starts_next_frame", kOne,
                      [](Engine& e) {
                        // The new component awakes and is enabled inside addComponent, but its
                        // start waits for the next frame, after the marker.
                        e.find("A")->require<Recorder>().inUpdate = [](Recorder& r) {
                          r.object().addComponent<Recorder>("b");
                        };
                        runFrames(e, 1);
                        journal().push_back("--");
                        runFrames(e, 1);
                      },
                      {"a:awake", "a:enable", "a:start", "a:update", "b:awake", "b:enable", "--", "b:start",
                       "b:update"}},
        LifecycleCase{"added_in_start_starts_next_frame", kOne,
                      [](Engine& e) {
                        // Even when added during the start phase, b is not started in the same
                        // frame; a goes on to its own update first.
                        e.find("A")->require<Recorder>().inStart = [](Recorder& r) {
                          r.object().addComponent<Recorder>("b");
                        };
                        runFrames(e, 1);
                        journal().push_back("--");
                        runFrames(e, 1);
                      },
                      {"a:awake", "a:enable", "a:start", "b:awake", "b:enable", "a:update", "--", "b:start",
                       "b:update"}},
        LifecycleCase{"copy_of_a_template_joins_at_once_and_starts_next_frame", kTemplate,
                      [](Engine& e) {
                        // The copy awakes and is enabled before instantiate returns, parent before
                        // child. In the next frame both starts run before either update.
                        Object* copy = e.instantiate("T");
                        journal().push_back("--");
                        runFrames(e, 2);
                        e.destroy(copy);
                        runFrames(e, 1);
                      },
                      {"t:awake", "t:enable", "u:awake", "u:enable", "--", "t:start", "u:start", "t:update",
                       "u:update", "t:disable", "u:disable", "t:destroy", "u:destroy"}},
        LifecycleCase{"copy_under_an_inactive_parent_waits", kTemplate,
                      [](Engine& e) {
                        // Under an inactive parent the copy stays silent, even through a frame.
                        // Activating Off then awakes it, and one frame is enough for start and
                        // update.
                        e.instantiate("T", e.findByPath("Off"));
                        runFrames(e, 1);
                        journal().push_back("--");
                        e.findByPath("Off")->setActive(true);
                        runFrames(e, 1);
                      },
                      {"--", "t:awake", "t:enable", "u:awake", "u:enable", "t:start", "u:start", "t:update",
                       "u:update"}},
        LifecycleCase{"a_new_scene_wakes_after_the_old_one_ended", kOne,
                      [](Engine& e) {
                        runFrames(e, 1);
                        journal().clear();
                        // The old scene's disable and destroy both come before the new one's
                        // awake, so the two never overlap in the journal.
                        ASSERT_TRUE(e.loadSceneFromText("[node name=\"B\"]\n[component type=\"Recorder\"]\ntag = \"b\"\n",
                                                        "next.scene", "Next"));
                        runFrames(e, 1);
                      },
                      {"a:disable", "a:destroy", "b:awake", "b:enable", "b:start", "b:update"}},
        LifecycleCase{"destroyed_later_in_the_order_is_not_updated", kTwo,
                      [](Engine& e) {
                        journal().clear();
                        e.find("A")->require<Recorder>().inUpdate = [&e](Recorder&) {
                          // Destroying an object disables its components before destroy returns,
                          // which puts b:disable ahead of the marker and takes b out of this
                          // frame's updates. Its onDestroy comes later.
                          e.destroy(e.find("B"));
                          journal().push_back("destroyed B");
                        };
                        runFrames(e, 2);
                      },
                      {"a:start", "b:start", "a:update", "b:disable", "destroyed B", "b:destroy"}},
        LifecycleCase{"destroyed_component_ends_at_once", kTwo,
                      [](Engine& e) {
                        journal().clear();
                        e.find("A")->require<Recorder>().inUpdate = [&e](Recorder&) {
                          // Unlike an object, a component destroyed on its own gets both onDisable
                          // and onDestroy before the call returns, so the marker comes last.
                          e.destroy(e.find("B")->getComponent<Recorder>());
                          journal().push_back("destroyed B's");
                        };
                        runFrames(e, 2);
                      },
                      {"a:start", "b:start", "a:update", "b:disable", "b:destroy", "destroyed B's"}},
        LifecycleCase{"destroying_itself_lets_the_rest_update_and_ends_after_the_frame", kTwo,
                      [](Engine& e) {
                        journal().clear();
                        // The disable is immediate, but a:destroy waits until b has had its update
                        // in the same frame.
                        e.find("A")->require<Recorder>().inUpdate = [&e](Recorder& r) { e.destroy(&r.object()); };
                        runFrames(e, 2);
                      },
                      {"a:start", "b:start", "a:update", "a:disable", "b:update", "a:destroy"}},
        LifecycleCase{"child_then_parent_destroyed", kNested,
                      [](Engine& e) {
                        journal().clear();
                        Object* p = e.find("P");
                        // The child is disabled by its own destruction, so destroying the parent
                        // adds only p:disable. The destroy entries follow the order of the two
                        // calls.
                        e.destroy(p->child(0));
                        e.destroy(p);
                        runFrames(e, 2);
                      },
                      {"c:disable", "p:disable", "c:destroy", "p:destroy"}},
        LifecycleCase{"parent_then_child_destroyed", kNested,
                      [](Engine& e) {
                        journal().clear();
                        Object* p = e.find("P");
                        Object* c = p->child(0);
                        e.destroy(p);
                        // Already covered by the parent's destruction: this second call adds
                        // neither a disable nor a destroy entry.
                        e.destroy(c);
                        runFrames(e, 2);
                      },
                      {"p:disable", "c:disable", "p:destroy", "c:destroy"}},
        LifecycleCase{"never_awoken_leaves_no_trace", kInactive,
                      [](Engine& e) {
                        // A component that was never awoken gets no onDisable or onDestroy either.
                        // The lookup goes by path because find passes over inactive objects.
                        e.destroy(e.findByPath("A"));
                        runFrames(e, 2);
                      },
                      {}},
        LifecycleCase{"moved_in_and_out_of_an_inactive_parent", kBesideInactive,
                      [](Engine& e) {
                        journal().clear();
                        Object* off = e.findByPath("Off");
                        // No frame has run yet, so a is enabled but not started. Moving under Off
                        // disables it, and its start is still owed when it comes back out.
                        e.find("A")->setParent(off);
                        journal().push_back("--");
                        e.findByPath("Off/A")->setParent(nullptr);
                        // In awakes for the first time here, after a was enabled again, yet i
                        // starts and updates before a. That order matches the scene text, not the
                        // order of enabling or of the roots, where In now comes last.
                        e.findByPath("Off/In")->setParent(nullptr);
                        runFrames(e, 1);
                      },
                      {"a:disable", "--", "a:enable", "i:awake", "i:enable", "i:start", "a:start", "i:update",
                       "a:update"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Engine, ExceptionInUpdateIsLoggedWithNamesAndTheLoopGoesOn) {
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText(
      "[node name=\"Bad\"]\n[component type=\"Recorder\"]\nthrowInUpdate = true\n"
      "[node name=\"Good\"]\n[component type=\"Recorder\"]\n",
      "f.scene", "F"));
  log::Capture cap;
  runFrames(e, 3);
  EXPECT_EQ(e.find("Good")->getComponent<Recorder>()->updates, 3);
  // One error for each of the three frames: throwing does not disable the component, and Good is
  // updated in every frame all the same.
  ASSERT_EQ(cap.errors().size(), 3u);
  EXPECT_EQ(cap.errors()[0], "Exception in update of Bad (Recorder): boom");
}

TEST(Engine, FindSeesOnlyActiveObjectsByExactName) {
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText(
      "[node name=\"Hit_03\" active=false]\n[node name=\"Box\"]\n[node name=\"Hit_03\" parent=\"Box\"]\n"
      "[node name=\"hit_03\"]\n",
      "f.scene", "F"));
  // The root of that name is inactive and hit_03 differs in case, which leaves only the one under
  // Box.
  Object* found = e.find("Hit_03");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->path(), "Box/Hit_03");
  // Hit_03 is still switched on itself, but an inactive parent is enough to hide it. Then find
  // gives null where require throws.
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
  // The reference turns false as soon as destroy is called, although the object is freed only at
  // the frame below.
  EXPECT_FALSE(ref);
  EXPECT_THROW(ref->name(), MissingObjectError);
  runFrames(e, 1);  // now freed
  // The component went with its object. Here get throws while tryGet gives null, so callers can
  // choose how to learn of it.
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
  // The parent's scale applies before its position: x is 1 + 2 * 1 = 3 and y is 2 + 2 * -1 = 0.
  EXPECT_NEAR(c.position().x, 3, 1e-5);
  EXPECT_NEAR(c.position().y, 0, 1e-5);
  // Setting the world position works backwards to a local one: x is (-1 - 1) / 2 = -1 and y is (4
  // - 2) / 2 = 1.
  c.setPosition({-1, 4, 0});
  EXPECT_NEAR(c.localPosition().x, -1, 1e-5);
  EXPECT_NEAR(c.localPosition().y, 1, 1e-5);
  // The scaled offset (-2, 2) turned a quarter counterclockwise is (-2, -2), added to the parent's
  // (1, 2). The local position stays as it was.
  p.setLocalEulerAngles({0, 0, 90});
  EXPECT_NEAR(c.position().x, 1 - 2, 1e-4);
  EXPECT_NEAR(c.position().y, 2 - 2, 1e-4);
}

TEST(Engine, AMovedObjectKeepsItsWorldPlaceWhenAskedAndCannotGoUnderItself) {
  Engine e;
  Object& p = e.createObject("P");
  Object& c = e.createObject("C", &p);
  Object& other = e.createObject("Other");
  p.setLocalPosition({5, 0, 0});
  c.setLocalPosition({1, 0, 0});
  other.setLocalPosition({2, 0, 0});
  // With true the world place is kept: C stood at 5 + 1 = 6, so under Other at 2 its local x
  // becomes 4.
  c.setParent(&other, true);
  EXPECT_EQ(c.path(), "Other/C");
  EXPECT_NEAR(c.position().x, 6, 1e-5);
  // Without the flag the local position is kept instead, so C lands at world x 4, not 6. It joins
  // the end of the roots.
  c.setParent(nullptr);
  EXPECT_NEAR(c.position().x, 4, 1e-5);
  ASSERT_EQ(e.roots().size(), 3u);
  EXPECT_EQ(e.roots().back().get(), &c);
  EXPECT_EQ(p.childCount(), 0u);
  c.setParent(&p);
  // The refused move must leave the tree as it was, which the next two checks confirm.
  EXPECT_THROW(p.setParent(&c), std::invalid_argument);
  EXPECT_EQ(c.parent(), &p);
  EXPECT_EQ(e.findByPath("P/C"), &c);
}

// Shutdown answers every onEnable; it is not a destruction of the scene.
TEST(Engine, ShutdownDisablesWhatIsEnabled) {
  journal().clear();
  {
    // The inner scope ends the engine before the journal is compared.
    Engine e;
    ASSERT_TRUE(e.loadSceneFromText(kNested, "f.scene", "F"));
    runFrames(e, 1);
    // Drops the entries from loading and the frame, so what remains was written by the engine's
    // destructor: disables, parent first, and no destroy entries.
    journal().clear();
  }
  EXPECT_EQ(journal(), (std::vector<std::string>{"p:disable", "c:disable"}));
}

TEST(Engine, AComponentDestroyedJustBeforeShutdownIsFreedWithTheEngine) {
  journal().clear();
  {
    Engine e;
    ASSERT_TRUE(e.loadSceneFromText(kOne, "f.scene", "F"));
    // No frame runs between this and shutdown, so the component has had its hooks but not its
    // start. The shutdown must not call disable or destroy a second time.
    e.destroy(e.find("A")->getComponent<Recorder>());
  }
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:enable", "a:disable", "a:destroy"}));
}

TEST(Engine, ChildByIndexOutOfRangeIsMissingObject) {
  Engine e;
  Object& p = e.createObject("P");
  e.createObject("C0", &p);
  EXPECT_EQ(p.child(0)->name(), "C0");
  EXPECT_EQ(p.childCount(), 1u);
  // With one child, index 1 is the first beyond the end; it throws rather than giving null.
  EXPECT_THROW(p.child(1), MissingObjectError);
}

}  // namespace
