/*
 * Checks that a component's onEnable and onDisable calls pair up however it is switched off, moved
 * out of play or destroyed. Each case starts with an inactive object, plants its hooks, activates
 * the object and then performs its own steps. The component writes its calls into a list owned by
 * the test, and one frame is run before that list is compared, so that destruction put off to the
 * end of a frame is included.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;

namespace {

// Writes every lifecycle call into a shared list; awake and onEnable can be
// given something to do.
class Paired : public Component {
  PLAT_COMPONENT(Paired)
 public:
  // Every hook dereferences this without a check, so it has to be set before the object first
  // becomes active.
  std::vector<std::string>* calls = nullptr;
  std::function<void(Paired&)> inAwake, inEnable;

 protected:
  void awake() override {
    calls->push_back("awake");
    if (inAwake) inAwake(*this);
  }
  void onEnable() override {
    calls->push_back("onEnable");
    // The member is emptied before the call, so the action runs for the first onEnable only. In
    // deactivates_itself_in_onEnable the second activation would otherwise switch the object off
    // again and add another onDisable.
    if (inEnable) std::exchange(inEnable, nullptr)(*this);
  }
  void onDisable() override { calls->push_back("onDisable"); }
  void onDestroy() override { calls->push_back("onDestroy"); }
};
PLAT_REGISTER(Paired);

struct PairingCase {
  const char* name;
  std::function<void(Paired&)> inAwake;
  std::function<void(Paired&)> inEnable;
  std::function<void(Engine&, Object&, Paired&)> then;
  std::vector<std::string> expected;
};
// googletest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const PairingCase& c, std::ostream* os) { *os << c.name; }

class EnablePairing : public ::testing::TestWithParam<PairingCase> {};

TEST_P(EnablePairing, EveryOnEnableIsAnsweredByExactlyOneOnDisable) {
  std::vector<std::string> calls;  // outlives the engine, which still calls hooks as it goes
  Engine e;
  Object& parent = e.createObject("Parent");
  Object& obj = e.createObject("Obj", &parent);
  obj.setActive(false);  // so the hooks are in place before awake
  Paired& p = obj.addComponent<Paired>();
  p.calls = &calls;
  p.inAwake = GetParam().inAwake;
  p.inEnable = GetParam().inEnable;
  obj.setActive(true);
  GetParam().then(e, obj, p);
  runFrames(e, 1);
  // Compared while the engine still lives, so the onDisable that shutdown would add is not in the
  // list. That is why some expected lists end with onEnable.
  EXPECT_EQ(calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnablePairing,
    ::testing::Values(
        PairingCase{"disabled_then_deactivated", nullptr, nullptr,
                    [](Engine&, Object& o, Paired& p) {
                      // Disabling the component already brings the onDisable; deactivating its
                      // object afterwards must not bring a second one.
                      p.setEnabled(false);
                      o.setActive(false);
                    },
                    {"awake", "onEnable", "onDisable"}},
        PairingCase{"disabled_then_parent_deactivated", nullptr, nullptr,
                    [](Engine&, Object& o, Paired& p) {
                      p.setEnabled(false);
                      o.parent()->setActive(false);
                    },
                    {"awake", "onEnable", "onDisable"}},
        PairingCase{"deactivated_then_destroyed", nullptr, nullptr,
                    [](Engine& e, Object& o, Paired&) {
                      // The onDisable comes from the deactivation, so destroying the object adds
                      // onDestroy alone.
                      o.setActive(false);
                      e.destroy(&o);
                    },
                    {"awake", "onEnable", "onDisable", "onDestroy"}},
        PairingCase{"deactivated_then_component_destroyed", nullptr, nullptr,
                    [](Engine& e, Object& o, Paired& p) {
                      o.setActive(false);
                      e.destroy(&p);
                    },
                    {"awake", "onEnable", "onDisable", "onDestroy"}},
        PairingCase{"switched_off_and_on_in_awake",
                    [](Paired& p) {
                      // Both switches happen before the first onEnable, so they leave no trace:
                      // one onEnable follows awake, and no onDisable.
                      p.setEnabled(false);
                      p.setEnabled(true);
                    },
                    nullptr, [](Engine&, Object&, Paired&) {}, {"awake", "onEnable"}},
        PairingCase{"deactivates_itself_in_onEnable", nullptr, [](Paired& p) { p.object().setActive(false); },
                    [](Engine&, Object& o, Paired&) { o.setActive(true); },
                    {"awake", "onEnable", "onDisable", "onEnable"}},
        PairingCase{"reactivated_twice_in_a_row", nullptr, nullptr,
                    [](Engine&, Object& o, Paired& p) {
                      o.setActive(false);
                      p.setEnabled(true);  // already on: nothing
                      o.setActive(true);
                      o.setActive(true);
                    },
                    {"awake", "onEnable", "onDisable", "onEnable"}},
        PairingCase{"disabled_then_component_destroyed", nullptr, nullptr,
                    [](Engine& e, Object&, Paired& p) {
                      p.setEnabled(false);
                      e.destroy(&p);
                    },
                    {"awake", "onEnable", "onDisable", "onDestroy"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
