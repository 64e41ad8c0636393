/*
 * Checks routines and delayed calls by stepping an engine through simulated seconds. Each Timers
 * body that gets to run appends a label and the engine's time to `fired`, and the tests then count
 * or time those entries. The fixture gives every test a fresh engine, object and Timers, so the
 * list starts empty. Errors are read from a log capture, which has to exist before the failing
 * body runs.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;
using testing_support::runSeconds;

namespace {

class Timers : public Component {
  PLAT_COMPONENT(Timers)
 public:
  std::vector<std::pair<std::string, double>> fired;

  PLAT_ROUTINE(after)(float seconds) {
    co_await wait(seconds);
    fired.emplace_back("after", engine().time());
  }
  PLAT_ROUTINE(twoSteps)() {
    fired.emplace_back("step1", engine().time());
    co_await wait(1.0);
    fired.emplace_back("step2", engine().time());
    co_await wait(1.0);
    fired.emplace_back("step3", engine().time());
  }
  PLAT_ROUTINE(failing)() {
    co_await wait(0.5);
    throw std::runtime_error("routine broke");
  }
  PLAT_HANDLER(ping)() { fired.emplace_back("ping", engine().time()); }
  PLAT_HANDLER(explode)() { throw std::runtime_error("exploded"); }
};

PLAT_REGISTER(Timers);

class RoutineTest : public ::testing::Test {
 protected:
  // Depends on the order of the members below: `e` must be built before `obj` and `t` are bound to
  // what it creates.
  RoutineTest() : obj(e.createObject("T")), t(obj.addComponent<Timers>()) {}
  size_t count(const std::string& what) const {
    return static_cast<size_t>(std::count_if(t.fired.begin(), t.fired.end(), [&](auto& f) { return f.first == what; }));
  }
  Engine e;
  Object& obj;
  Timers& t;
};

TEST_F(RoutineTest, ByNameRunsUntilItsFirstWaitAtOnceAndResumesOnTime) {
  t.startRoutine("twoSteps");
  // No frame has run yet, so "step1" can only have come from inside startRoutine.
  ASSERT_EQ(t.fired.size(), 1u);
  runSeconds(e, 0.99);
  EXPECT_EQ(t.fired.size(), 1u);
  runSeconds(e, 0.02);
  ASSERT_EQ(t.fired.size(), 2u);
  // A wait ends on a frame, not at an exact time, so one sixtieth of a second is allowed either
  // way, plus 1e-9 for rounding.
  EXPECT_NEAR(t.fired[1].second, 1.0, 1.0 / 60 + 1e-9);
  runSeconds(e, 1.0);
  EXPECT_EQ(count("step3"), 1u);
}

TEST_F(RoutineTest, StopByNameStopsEveryRoutineOfThatNameStartedByName) {
  t.startRoutine("after", 1.0f);
  t.startRoutine("after", 2.0f);
  t.startRoutine(t.after(1.5f));  // by reference: untouched by the stop
  runSeconds(e, 0.5);
  t.stopRoutines("after");
  runSeconds(e, 3);
  // The waits of 1.0 and 2.0 were stopped at 0.5, which leaves the one ending at 1.5.
  ASSERT_EQ(count("after"), 1u);
  EXPECT_NEAR(t.fired[0].second, 1.5, 1.0 / 60 + 1e-9);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsItsRoutinesEvenByReference) {
  t.startRoutine("after", 1.0f);
  t.startRoutine(t.after(1.0f));
  runSeconds(e, 0.5);
  obj.setActive(false);
  // No frame runs between the two calls, so it is the deactivation itself that ends the routines;
  // being active again does not revive them.
  obj.setActive(true);
  runSeconds(e, 2);
  EXPECT_EQ(count("after"), 0u);
}

TEST_F(RoutineTest, AnExceptionInARoutineIsLoggedAndEndsOnlyThatRoutine) {
  log::Capture cap;
  t.startRoutine("failing");
  t.startRoutine("after", 1.0f);
  runSeconds(e, 1.2);
  EXPECT_EQ(count("after"), 1u);
  EXPECT_EQ(cap.errors(), std::vector<std::string>{"Exception in routine failing of T (Timers): routine broke"});
}

TEST_F(RoutineTest, UnknownRoutineNameOrWrongArgumentIsAnErrorLine) {
  log::Capture cap;
  t.startRoutine("nosuch");
  t.startRoutine("after", std::string("x"));
  EXPECT_EQ(cap.errors().size(), 2u);
  runSeconds(e, 1);
  EXPECT_TRUE(t.fired.empty());
}

TEST_F(RoutineTest, DelayedCallRunsOnceAfterItsDelay) {
  t.invoke("ping", 3.0);
  runSeconds(e, 2.9);
  EXPECT_EQ(count("ping"), 0u);
  runSeconds(e, 0.2);
  EXPECT_EQ(count("ping"), 1u);
  runSeconds(e, 5);
  EXPECT_EQ(count("ping"), 1u);
}

TEST_F(RoutineTest, RepeatingDelayedCallRunsUntilCancelledByName) {
  t.invokeRepeating("ping", 1.0, 0.5);
  // The extra 0.01 carries the clock just past 2.0, so rounding cannot lose the third call.
  runSeconds(e, 2.01);  // at 1.0, 1.5, 2.0
  EXPECT_EQ(count("ping"), 3u);
  EXPECT_TRUE(t.isInvoking("ping"));
  t.cancelInvoke("ping");
  runSeconds(e, 2);
  EXPECT_EQ(count("ping"), 3u);
  EXPECT_FALSE(t.isInvoking("ping"));
}

TEST_F(RoutineTest, AnExceptionInADelayedCallIsLoggedWithTheMethodsName) {
  log::Capture cap;
  t.invoke("explode", 0.1);
  // Due at the same moment as the throwing call but queued after it, so it shows that the failure
  // does not stop later calls.
  t.invoke("ping", 0.1);
  runSeconds(e, 0.5);
  EXPECT_EQ(count("ping"), 1u);
  EXPECT_EQ(cap.errors(), std::vector<std::string>{"Exception in delayed call explode of T (Timers): exploded"});
}

TEST_F(RoutineTest, PendingDelayedCallsAreDroppedWithTheirComponent) {
  t.invoke("ping", 1.0);
  Object& other = e.createObject("Other");
  Timers& survivor = other.addComponent<Timers>();
  survivor.invoke("ping", 1.0);
  e.destroy(&obj);
  runSeconds(e, 2);
  EXPECT_EQ(survivor.fired.size(), 1u);
}

}  // namespace
