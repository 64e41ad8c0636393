/*
 * Checks the corner cases of values in scene text: nodes that share a path, whole numbers at the
 * edges of 32 bits, and references typed by component. Each test builds a short scene around one
 * doubtful line, loads it and reads the result from a component, or compares the error line with
 * the full expected text. Numbers holds an integer as a field, in a list and as a handler's
 * argument, so the same limit is tested on all three ways in.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "test_support.h"

using namespace plat;

namespace {

class Numbers : public Component {
  PLAT_COMPONENT(Numbers)
 public:
  PLAT_FIELD(int, number) = 0;
  PLAT_FIELD(std::vector<int>, list);
  PLAT_FIELD(Ref<Object>, target);
  PLAT_FIELD(Event, onPress);
  std::vector<int> hits;
  PLAT_HANDLER(hit)(int i) { hits.push_back(i); }
};
PLAT_REGISTER(Numbers);

// Has no fields; it serves as a component of the wrong type that a reference to Numbers must pass
// over or refuse.
class Plain : public Component {
  PLAT_COMPONENT(Plain)
};
PLAT_REGISTER(Plain);

class Pointer : public Component {
  PLAT_COMPONENT(Pointer)
 public:
  // Typed by component and not by object, so a path has to be narrowed down to one Numbers.
  PLAT_FIELD(Ref<Numbers>, peer);
};
PLAT_REGISTER(Pointer);

TEST(EqualPaths, TheFirstNodeOfAPathTakesItsChildrenAndItsReferences) {
  Engine e;
  // Both roots are reached by the path "Twin", and Child, the reference and the wiring all use it.
  // The numbers 1 and 2 tell the two apart.
  ASSERT_TRUE(e.loadSceneFromText(R"(
[node name="Twin"]
position = (1, 0, 0)
[component type="Numbers"]
number = 1
[node name="Twin"]
position = (2, 0, 0)
[component type="Numbers"]
number = 2
[node name="Child" parent="Twin"]
[node name="Pointer"]
[component type="Numbers"]
target = node("Twin")
onPress = [call("Twin", "Numbers.hit", 5)]
)",
                                  "twins.scene", "Twins"));
  ASSERT_GE(e.roots().size(), 2u);
  Object& first = *e.roots()[0];
  Object& second = *e.roots()[1];
  // Makes sure that the roots come in the order of the text, as the checks below rely on which one
  // is first.
  ASSERT_EQ(first.require<Numbers>().number, 1);
  ASSERT_EQ(second.require<Numbers>().number, 2);
  EXPECT_EQ(first.childCount(), 1u);
  EXPECT_EQ(second.childCount(), 0u);
  Numbers& pointer = e.find("Pointer")->require<Numbers>();
  EXPECT_EQ(pointer.target.get(), &first);
  pointer.onPress.invoke();
  EXPECT_EQ(first.require<Numbers>().hits, std::vector<int>{5});
  EXPECT_TRUE(second.require<Numbers>().hits.empty());
  EXPECT_EQ(e.findByPath("Twin"), &first);
  EXPECT_EQ(e.findByPath("Twin/Child"), first.child(0));
}

// `line` becomes the third line of the scene, which is why the test expects "n.scene:3" in every
// refusal.
struct IntCase {
  const char* name;
  const char* line;        // the field line in the scene
  bool accepted;
  int number;              // the value when accepted
  const char* error;       // the end of the error line when refused
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

class IntRange : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntRange, AWholeNumberFitsA32BitIntegerOrTheSceneIsRefused) {
  Engine e;
  log::Capture cap;
  const std::string text = std::string("[node name=\"N\"]\n[component type=\"Numbers\"]\n") + GetParam().line + "\n";
  const bool loaded = e.loadSceneFromText(text, "n.scene", "N");
  // On an unexpected refusal this prints the captured error; the empty check guards against
  // reading a first item that is not there.
  ASSERT_EQ(loaded, GetParam().accepted) << (cap.errors().empty() ? "" : cap.errors()[0]);
  if (!loaded) {
    ASSERT_EQ(cap.errors().size(), 1u);
    EXPECT_EQ(cap.errors()[0], std::string("Scene refused: n.scene:3: ") + GetParam().error);
    return;
  }
  Numbers& n = e.find("N")->require<Numbers>();
  // Needed only by the handler case, where the number arrives in `hits`; in the other cases
  // nothing is wired and `hits` stays empty.
  n.onPress.invoke();
  // Takes the value from wherever the case put it: the handler's argument first, then the last
  // list item, then the plain field. For "list = [1, 2147483647]" `hits` is empty, so the list
  // gives 2147483647.
  const int got = !n.hits.empty() ? n.hits[0] : !n.list.empty() ? n.list.back() : n.number;
  EXPECT_EQ(got, GetParam().number);
}

// The smallest value is written as -2147483647 - 1 because 2147483648 on its own does not fit an
// int. 4294967297 is 2^32 + 1 and would turn into 1 if it were cut to 32 bits, so it must be
// refused. The twenty-digit number does not even fit 64 bits and is refused as a bad number, with
// no node or field named.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntRange,
    ::testing::Values(
        IntCase{"largest", "number = 2147483647", true, 2147483647, ""},
        IntCase{"smallest", "number = -2147483648", true, -2147483647 - 1, ""},
        IntCase{"one_too_large", "number = 2147483648", false, 0,
                "N: Numbers.number: number out of range for a 32-bit integer"},
        IntCase{"one_too_small", "number = -2147483649", false, 0,
                "N: Numbers.number: number out of range for a 32-bit integer"},
        IntCase{"wraps_to_one", "number = 4294967297", false, 0,
                "N: Numbers.number: number out of range for a 32-bit integer"},
        IntCase{"beyond_64_bits", "number = 99999999999999999999", false, 0, "bad number 99999999999999999999"},
        IntCase{"in_a_list", "list = [1, 2147483647]", true, 2147483647, ""},
        IntCase{"too_large_in_a_list", "list = [1, 2147483648]", false, 0,
                "N: Numbers.list: item 1: number out of range for a 32-bit integer"},
        IntCase{"handler_argument", "onPress = [call(\"N\", \"Numbers.hit\", -2147483648)]", true, -2147483647 - 1, ""},
        IntCase{"too_large_handler_argument", "onPress = [call(\"N\", \"Numbers.hit\", 4294967297)]", false, 0,
                "N: Numbers.onPress: number out of range for a 32-bit integer"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefCase {
  const char* name;
  const char* line;    // the field line in the scene
  int number;          // of the component it names; 0: none
  const char* error;   // the end of the error line when refused, else empty
};
void PrintTo(const RefCase& c, std::ostream* os) { *os << c.name; }

class ComponentRef : public ::testing::TestWithParam<RefCase> {};

TEST_P(ComponentRef, NamesTheFirstComponentOfItsTypeOrTheSceneIsRefused) {
  Engine e;
  log::Capture cap;
  const std::string text = std::string(R"(
[node name="Both"]
[component type="Plain"]
[component type="Numbers"]
number = 7
[component type="Numbers"]
number = 8
[node name="Bare"]
[component type="Plain"]
[node name="P"]
[component type="Pointer"]
)") + GetParam().line + "\n";
  const bool loaded = e.loadSceneFromText(text, "r.scene", "R");
  // A case that carries an error text expects a refusal; the others must load.
  if (*GetParam().error) {
    ASSERT_FALSE(loaded);
    ASSERT_EQ(cap.errors().size(), 1u);
    EXPECT_EQ(cap.errors()[0], std::string("Scene refused: r.scene:12: P: Pointer.peer: ") + GetParam().error);
    return;
  }
  ASSERT_TRUE(loaded) << (cap.errors().empty() ? "" : cap.errors()[0]);
  const Ref<Numbers>& peer = e.find("P")->require<Pointer>().peer;
  // An empty reference is read as 0, a number that no component in this scene has.
  EXPECT_EQ(peer ? peer->number : 0, GetParam().number);
}

// Both holds a Plain, then Numbers 7 and 8. A reference skips the Plain and takes the first that
// fits, so 7 is expected and 8 would mean the wrong one was chosen. Naming Plain outright is
// refused, since the field can only hold a Numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComponentRef,
    ::testing::Values(RefCase{"node_skips_other_types", "peer = node(\"Both\")", 7, ""},
                      RefCase{"comp_by_type_name", "peer = comp(\"Both\", \"Numbers\")", 7, ""},
                      RefCase{"null", "peer = null", 0, ""},
                      RefCase{"none_of_the_type", "peer = node(\"Bare\")", 0, "\"Bare\" has no Numbers usable as Numbers"},
                      RefCase{"named_type_does_not_fit", "peer = comp(\"Both\", \"Plain\")", 0,
                              "\"Both\" has no Plain usable as Numbers"},
                      RefCase{"no_object", "peer = comp(\"Nowhere\", \"Numbers\")", 0, "no object at \"Nowhere\""},
                      RefCase{"not_a_reference", "peer = 3", 0,
                              "expected comp(\"path\", \"Type\"), node(\"path\") or null, got a whole number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
