/*
 * Checks scenes that place other scene files inside themselves with [instance]. The fixture writes
 * a small part file to a temporary scenes folder, and each test loads a main scene that places it,
 * then follows paths, references and wiring through the result. A part's own paths must lead into
 * its own copy under whatever name and parent it gets, while a path starting with "/" leads to the
 * roots of the loaded scene. The last tests load faulty parts or instances over a good scene and
 * expect one error line, with the good scene left in place.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "test_support.h"

using namespace plat;
using testing_support::TempDir;

namespace {

class Wired : public Component {
  PLAT_COMPONENT(Wired)
 public:
  PLAT_FIELD(int, number) = 0;
  PLAT_FIELD(std::string, text);
  PLAT_FIELD(Ref<Object>, target);
  PLAT_FIELD(Event, onPress);
  // Takes the argument of every call, so a test can tell how many calls arrived as well as what
  // they carried.
  std::vector<int> hits;

  PLAT_HANDLER(hit)(int i) { hits.push_back(i); }
};
PLAT_REGISTER(Wired);

// A part that wires inwards (its own child) and outwards (the scene's controller).
constexpr const char* kPart = R"(# a part
[node name="Part"]
position = (1, 2, 0)
[component type="Wired"]
number = 1
text = "from the part"
target = node("Part/Icon")
onPress = [call("/Controller", "Wired.hit", 7)]

[node name="Icon" parent="Part"]
[component type="Wired"]
target = node("Part")
)";

class SceneInstances : public ::testing::Test {
 protected:
  // Runs after the engine has been built; that is early enough, as the part is needed only when a
  // scene that places it is loaded.
  void SetUp() override { dir.write("scenes/parts/part.scene", kPart); }
  bool load(const std::string& text) { return e.loadSceneFromText(text, "main.scene", "Main"); }
  TempDir dir;
  // Takes its config from `dir`, so `dir` must stay declared above it.
  Engine e{testing_support::configIn(dir)};
};

TEST_F(SceneInstances, APartIsPlacedWithItsSubtreeAndItsReferencesFollowIt) {
  // Controller names Panel/Left/Icon before the lines that place it, so a path may point further
  // down the text. Only Left sets a scale and only Right is inactive, which shows that what is
  // said of one copy does not reach the other.
  ASSERT_TRUE(load(R"(
[node name="Controller"]
[component type="Wired"]
target = node("Panel/Left/Icon")

[node name="Panel"]
[instance scene="parts/part.scene" parent="Panel" name="Left"]
scale = (2, 2, 2)
[instance scene="parts/part.scene" parent="Panel" name="Right" active=false]
)"));
  Object* left = e.findByPath("Panel/Left");
  // Right is inactive, and findByPath still returns it.
  Object* right = e.findByPath("Panel/Right");
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(left->localPosition(), (Vec3{1, 2, 0})) << "what the instance does not say stays the part's";
  EXPECT_EQ(left->localScale(), (Vec3{2, 2, 2}));
  EXPECT_TRUE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  EXPECT_EQ(right->localScale(), (Vec3{1, 1, 1}));

  // Each copy's own paths lead into that copy.
  EXPECT_EQ(left->getComponent<Wired>()->target.get(), left->child(0));
  EXPECT_EQ(right->getComponent<Wired>()->target.get(), right->child(0));
  // The part calls its root "Part", but here that root is named Right; the child's reference
  // follows the new name.
  EXPECT_EQ(right->child(0)->getComponent<Wired>()->target.get(), right);

  // The scene reaches into a copy, and a copy's "/" wiring reaches the scene.
  Wired* controller = e.find("Controller")->getComponent<Wired>();
  EXPECT_EQ(controller->target.get(), left->child(0));
  left->getComponent<Wired>()->onPress.invoke();
  right->getComponent<Wired>()->onPress.invoke();
  // One 7 from each copy; Right's wiring works even though Right is inactive.
  EXPECT_EQ(controller->hits, (std::vector<int>{7, 7}));
}

TEST_F(SceneInstances, ComponentsAfterAnInstanceAddToItsRootOrOverrideItsFields) {
  // Both component headers apply to the root of the instance above them. The first changes the
  // Wired that came with the part, the second adds another one after it.
  ASSERT_TRUE(load(R"(
[node name="Controller"]
[component type="Wired"]
[instance scene="parts/part.scene"]
[component type="Wired" override=true]
number = 5
[component type="Wired"]
text = "added"
)"));
  const auto parts = e.findByPath("Part")->getComponents<Wired>();
  ASSERT_EQ(parts.size(), 2u) << "an override adds no component";
  EXPECT_EQ(parts[0]->number, 5);
  EXPECT_EQ(parts[0]->text, "from the part") << "fields the override leaves alone keep the part's values";
  EXPECT_EQ(parts[1]->text, "added");
  // The added component starts from the field's default and takes nothing from the part's own
  // Wired.
  EXPECT_EQ(parts[1]->number, 0);
}

TEST_F(SceneInstances, NestedPartsMoveTwiceAndSlashPathsAlwaysMeanTheLoadedScene) {
  // The shelf refers to a node inside the part it places, so its path crosses from one file into
  // another.
  dir.write("scenes/parts/shelf.scene", R"(
[node name="Shelf"]
[component type="Wired"]
target = node("Shelf/Top/Icon")
[instance scene="parts/part.scene" parent="Shelf" name="Top"]
)");
  // The part's "Part/Icon" is moved twice: to "Shelf/Top/Icon" when the shelf places it as Top,
  // then to "Room/Shelf/Top/Icon" when the room places the shelf.
  ASSERT_TRUE(load(R"(
[node name="Room"]
[instance scene="parts/shelf.scene" parent="Room"]
[node name="Controller"]
[component type="Wired"]
)"));
  Object* top = e.findByPath("Room/Shelf/Top");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(e.findByPath("Room/Shelf")->getComponent<Wired>()->target.get(), top->child(0));
  EXPECT_EQ(top->getComponent<Wired>()->target.get(), top->child(0));
  // "/Controller" was written in the innermost file, yet it is looked up among the roots of the
  // main scene and not in the shelf or the part.
  top->getComponent<Wired>()->onPress.invoke();
  EXPECT_EQ(e.find("Controller")->getComponent<Wired>()->hits, std::vector<int>{7});
}

TEST_F(SceneInstances, AnInstancedTemplateIsCopiedWithReferencesIntoTheCopy) {
  // With template=true the instance is kept for copying under its new name, Slot, and does not
  // appear in the scene.
  ASSERT_TRUE(load(R"(
[node name="Controller"]
[component type="Wired"]
[instance scene="parts/part.scene" name="Slot" template=true]
)"));
  EXPECT_EQ(e.find("Slot"), nullptr);
  Object* copy = e.instantiate("Slot");
  ASSERT_NE(copy, nullptr);
  // The part's path has been renamed from Part to Slot and must then lead into the copy, not back
  // into the template.
  EXPECT_EQ(copy->getComponent<Wired>()->target.get(), copy->child(0));
}

// The two texts play different roles: `part` goes to disk and `scene` is passed in as text, so an
// error may name either one.
struct BrokenCase {
  const char* name;
  const char* part;   // written to scenes/bad/part.scene
  const char* scene;  // the scene being loaded, "main.scene"
  const char* expected;  // PART stands for the part's file, SCENES for the scenes folder
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenInstance : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenInstance, IsRefusedWithOneLineNamingTheFileAndLine) {
  TempDir dir;
  dir.write("scenes/bad/part.scene", GetParam().part);
  Engine e(testing_support::configIn(dir));
  ASSERT_TRUE(e.loadSceneFromText("[node name=\"Old\"]\n", "old.scene", "Old"));
  log::Capture cap;
  EXPECT_FALSE(e.loadSceneFromText(GetParam().scene, "main.scene", "Main"));
  ASSERT_EQ(cap.errors().size(), 1u);
  // The temporary folder differs from run to run, so the expected text holds a placeholder that is
  // filled in here. Only the first occurrence is replaced, which is enough because no case uses
  // the same one twice.
  std::string expected = GetParam().expected;
  const auto scenes = dir.path() / "scenes";
  if (auto at = expected.find("PART"); at != std::string::npos) expected.replace(at, 4, (scenes / "bad/part.scene").string());
  if (auto at = expected.find("SCENES"); at != std::string::npos) expected.replace(at, 6, scenes.string());
  EXPECT_EQ(cap.errors()[0], "Scene refused: " + expected);
  // The scene loaded first must still be the active one after the refusal.
  EXPECT_EQ(e.activeSceneName(), "Old");
  EXPECT_NE(e.find("Old"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenInstance,
    ::testing::Values(
        BrokenCase{"missing_file", "[node name=\"P\"]\n", "[instance scene=\"bad/nothing.scene\"]\n",
                   "main.scene:1: instance of \"bad/nothing.scene\": cannot read SCENES/bad/nothing.scene: cannot open "
                   "it: No such file or directory"},
        BrokenCase{"file_outside_the_scenes", "", "[instance scene=\"../data/settings.json\"]\n",
                   "main.scene:1: instance of \"../data/settings.json\": not a path inside the scenes folder"},
        BrokenCase{"absolute_file", "", "[instance scene=\"/dev/zero\"]\n",
                   "main.scene:1: instance of \"/dev/zero\": not a path inside the scenes folder"},
        BrokenCase{"folder", "", "[instance scene=\"bad\"]\n",
                   "main.scene:1: instance of \"bad\": cannot read SCENES/bad: it is a folder, not a file"},
        BrokenCase{"instances_itself", "[node name=\"P\"]\n[instance scene=\"bad/part.scene\" parent=\"P\"]\n",
                   "[instance scene=\"bad/part.scene\"]\n",
                   "PART:2: instance of \"bad/part.scene\": the file instances itself"},
        BrokenCase{"two_roots", "[node name=\"P\"]\n[node name=\"Q\"]\n", "\n[instance scene=\"bad/part.scene\"]\n",
                   "main.scene:2: instance of \"bad/part.scene\": an instanced file has one root node, first"},
        BrokenCase{"no_nodes", "# empty\n", "[instance scene=\"bad/part.scene\"]\n",
                   "main.scene:1: instance of \"bad/part.scene\": an instanced file has one root node, first"},
        BrokenCase{"path_outside_the_part",
                   "[node name=\"P\"]\n[component type=\"Wired\"]\ntarget = node(\"Controller\")\n",
                   "[node name=\"Controller\"]\n[instance scene=\"bad/part.scene\"]\n",
                   "PART:3: \"Controller\" is not in this file; a path from the roots of the scene starts with \"/\""},
        BrokenCase{"override_without_component", "[node name=\"P\"]\n",
                   "[instance scene=\"bad/part.scene\"]\n[component type=\"Wired\" override=true]\nnumber = 1\n",
                   "main.scene:2: the root of \"bad/part.scene\" has no Wired to override"},
        BrokenCase{"override_on_a_node", "[node name=\"P\"]\n",
                   "[node name=\"A\"]\n[component type=\"Wired\" override=true]\n",
                   "main.scene:2: override=true belongs to a component after an [instance]"},
        BrokenCase{"broken_part", "[node name=\"P\"]\n[component type=\"Wired\"]\nnumber = \"one\"\n",
                   "[instance scene=\"bad/part.scene\"]\n",
                   "PART:3: P: Wired.number: expected a whole number, got a text"},
        BrokenCase{"instance_without_scene", "", "[instance name=\"X\"]\n",
                   "main.scene:1: an instance needs scene=\"...\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
