// Fields, handlers and routines declared once in a component's class body,
// public or not, under the member's own name.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "test_support.h"

using namespace plat;

namespace {
// Fields a base class shares with the component types built on it.
class Shared : public Component {
  // A base takes PLAT_FIELDS and is not registered; its fields show up at the front of the derived
  // type's list.
  PLAT_FIELDS(Shared)
 public:
  int shared() const { return shared_; }

 private:
  // The initial value follows the macro like any member initializer, and a scene that leaves the
  // field out keeps it. Scene text calls this field "shared".
  PLAT_FIELD(int, shared_) = 1;
};

class Sealed : public Shared {
  PLAT_COMPONENT(Sealed, Shared)
 public:
  PLAT_FIELD(std::string, label) = "none";
  int secret() const { return secret_; }
  int _lead() const { return _leadingUnderscore; }
  int routineSteps = 0;

 private:
  PLAT_FIELD(int, secret_) = 0;
  // Only a trailing underscore is dropped for the scene name; a leading one stays part of it.
  PLAT_FIELD(int, _leadingUnderscore) = 0;
  PLAT_HANDLER(addToSecret)(int n) { secret_ += n; }
  PLAT_ROUTINE(count)(int times) {
    for (int i = 0; i < times; ++i) {
      ++routineSteps;
      co_await plat::wait(0.0);
    }
  }
};
}  // namespace

PLAT_REGISTER(Sealed);

namespace {
bool load(Engine& e, const std::string& fields) {
  return e.loadSceneFromText("[node name=\"A\"]\n[component type=\"Sealed\"]\n" + fields, "fields.scene", "Fields");
}
}  // namespace

TEST(ComponentFields, PrivateInheritedAndPublicFieldsAreReadUnderTheirMemberNames) {
  Engine e;
  ASSERT_TRUE(load(e, "label = \"hat\"\nsecret = 7\nshared = 3\n_leadingUnderscore = 2\n"));
  const Sealed& s = e.require("A").require<Sealed>();
  EXPECT_EQ(s.label, "hat");
  EXPECT_EQ(s.secret(), 7);
  EXPECT_EQ(s.shared(), 3);
  EXPECT_EQ(s._lead(), 2);
}

TEST(ComponentFields, TheTrailingUnderscoreIsNotPartOfTheSceneName) {
  Engine e;
  log::Capture cap;
  EXPECT_FALSE(load(e, "secret_ = 7\n"));
  ASSERT_EQ(cap.errors().size(), 1u);
  EXPECT_EQ(cap.errors()[0], "Scene refused: fields.scene:3: A: Sealed.secret_: unknown field");
}

TEST(ComponentFields, TheDescriptionListsEachDeclarationOnceInOrder) {
  const TypeInfo& t = Sealed::staticType();
  std::vector<std::string> fields;
  for (const FieldInfo& f : t.fields) fields.push_back(f.name);
  // The base's field comes first, then Sealed's own in the order they are declared.
  EXPECT_EQ(fields, (std::vector<std::string>{"shared", "label", "secret", "_leadingUnderscore"}));
  ASSERT_EQ(t.methods.size(), 1u);
  EXPECT_EQ(t.methods[0].name, "addToSecret");
  EXPECT_EQ(t.methods[0].param, ArgKind::Int);
  ASSERT_EQ(t.routines.size(), 1u);
  EXPECT_EQ(t.routines[0].param, ArgKind::Int);
}

TEST(ComponentFields, PrivateHandlersAndRoutinesAreReachedByName) {
  Engine e;
  ASSERT_TRUE(load(e, ""));
  Sealed& s = e.require("A").require<Sealed>();
  s.type().method("addToSecret")->call(s, Arg{5});
  EXPECT_EQ(s.secret(), 5);
  // The routine runs at once up to its first wait, so one step is counted before any frame. The
  // two remaining steps need later frames; five are run, which also shows that the loop stops at
  // 3.
  s.startRoutine("count", Arg{3});
  EXPECT_EQ(s.routineSteps, 1);
  testing_support::runFrames(e, 5);
  EXPECT_EQ(s.routineSteps, 3);
}
