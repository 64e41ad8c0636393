/*
 * Checks that a press or a scene-loaded notice reaches the listeners that were in place when it
 * began, even if one of them changes the list on the way. Each test has a first listener that
 * removes the others or adds new ones, then fires twice: the first round must run as it was wired,
 * the second must follow the new list.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "test_support.h"

using namespace plat;

namespace {

// A control's wiring whose handlers rewire that very control.
class Rewirer : public Component {
  PLAT_COMPONENT(Rewirer)
 public:
  PLAT_FIELD(Event, onPress);
  std::vector<std::string> calls;

  PLAT_HANDLER(first)() {
    calls.push_back("first");
    onPress = Event();  // new wiring: the old calls and listeners are freed
  }
  PLAT_HANDLER(second)() { calls.push_back("second"); }
};
PLAT_REGISTER(Rewirer);

TEST(HandlerCopies, AHandlerThatUnwiresItsControlLetsThisPressFinishAndTheNextOneCallNothing) {
  Engine e;
  ASSERT_TRUE(e.loadSceneFromText(
      "[node name=\"B\"]\n[component type=\"Rewirer\"]\n"
      "onPress = [call(\"B\", \"Rewirer.first\"), call(\"B\", \"Rewirer.second\")]\n",
      "b.scene", "B"));
  Rewirer& r = e.find("B")->require<Rewirer>();
  // Joins the two calls wired by the scene and runs after them. It is removed by `first` along
  // with them, yet still hears the press under way.
  r.onPress.addListener([&](const Arg&) { r.calls.push_back("listener"); });
  r.onPress.invoke();
  EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "second", "listener"}));
  r.onPress.invoke();
  EXPECT_EQ(r.calls.size(), 3u);
}

TEST(HandlerCopies, AListenerThatRemovesTheOthersLetsThemHearThisPressOnly) {
  Event ev;
  std::vector<int> heard;
  ev.addListener([&](const Arg&) {
    heard.push_back(1);
    ev.clearListeners();
    ev.addListener([&](const Arg&) { heard.push_back(9); });
  });
  ev.addListener([&](const Arg&) { heard.push_back(2); });
  ev.invoke();
  EXPECT_EQ(heard, (std::vector<int>{1, 2}));
  // The first press left only the listener that adds 9, so the list grows from {1, 2} to {1, 2,
  // 9}.
  ev.invoke();
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 9}));
}

TEST(HandlerCopies, ASceneLoadedHandlerThatRemovesAnotherLetsItHearThisLoadOnly) {
  Engine e;
  std::vector<std::string> heard;
  // Captured by reference, because the id is known only once the second handler is registered,
  // after the first one already refers to it.
  int second = 0;
  e.onSceneLoaded([&](const std::string& n) {
    heard.push_back("first " + n);
    e.removeSceneLoaded(second);
    // Every load adds one more of these, and each starts with the load after it. Load A adds one
    // that hears B; the one added during B stays silent, so "late B" appears once.
    e.onSceneLoaded([&](const std::string& m) { heard.push_back("late " + m); });
  });
  second = e.onSceneLoaded([&](const std::string& n) { heard.push_back("second " + n); });
  ASSERT_TRUE(e.loadSceneFromText("[node name=\"A\"]\n", "a.scene", "A"));
  EXPECT_EQ(heard, (std::vector<std::string>{"first A", "second A"}));
  heard.clear();
  ASSERT_TRUE(e.loadSceneFromText("[node name=\"B\"]\n", "b.scene", "B"));
  EXPECT_EQ(heard, (std::vector<std::string>{"first B", "late B"}));
}

}  // namespace
