/*
 * Plays three example scenes through a real engine and checks what a player would see: a counter
 * raised by button presses, a countdown label and a gliding toy. The fixture points the engine at
 * the examples folder, and load also fails a test if loading or the first frame logs an error.
 */
#include <gtest/gtest.h>

#include "Countdown.h"
#include "Counter.h"
#include "Glider.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/input.h"
#include "test_support.h"

using namespace plat;
using testing_support::runFrames;
using testing_support::runSeconds;
using testing_support::TempDir;

namespace {

// The examples folder is the scenes folder; the art is the game's.
class Examples : public ::testing::Test {
 protected:
  Examples() : e([this] {
      EngineConfig c = testing_support::configIn(dir);
      c.scenesDir = std::filesystem::path(POMPLET_TEST_DIR) / ".." / "examples";
      return c;
    }()) {}
  // A fatal assertion only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
  // stop as well.
  void load(const char* scene) {
    log::Capture cap;
    ASSERT_TRUE(e.loadSceneNow(scene));
    runFrames(e, 1);
    ASSERT_EQ(cap.errors(), std::vector<std::string>{});
  }
  // Must stay declared before e, whose constructor argument reads it.
  TempDir dir;
  Engine e;
};

TEST_F(Examples, TheButtonAddsTheScenesStepToTheCounterAndItsLabel) {
  ASSERT_NO_FATAL_FAILURE(load("counter"));
  Counter& counter = e.find("Counter")->require<Counter>();
  Input& input = e.service<Input>();
  EXPECT_EQ(input.pressAt({360, 640}), e.find("Add"));
  runFrames(e, 1);
  input.pressAt({360, 640});
  runFrames(e, 1);
  EXPECT_EQ(counter.count(), 4) << "two presses of step 2";
  EXPECT_EQ(e.find("Count")->require<Text>().text(), "4");
  EXPECT_EQ(input.pressAt({60, 100}), nullptr);
  EXPECT_EQ(counter.count(), 4);
}

TEST_F(Examples, TheCountdownShowsEachNumberForItsIntervalThenHidesTheLabel) {
  ASSERT_NO_FATAL_FAILURE(load("countdown"));
  Object* number = e.find("Number");
  ASSERT_NE(number, nullptr);
  const Text& label = number->require<Text>();
  EXPECT_EQ(label.text(), "3");
  runSeconds(e, 0.9);
  EXPECT_EQ(label.text(), "3");
  // Now 1.1 seconds in, just past the first one-second interval. The later checks fall near 2.1
  // and 3.1 seconds, again clear of the change itself.
  runSeconds(e, 0.2);
  EXPECT_EQ(label.text(), "2");
  runSeconds(e, 1.0);
  EXPECT_EQ(label.text(), "1");
  EXPECT_TRUE(number->activeSelf());
  runSeconds(e, 1.0);
  EXPECT_FALSE(number->activeSelf());
}

TEST_F(Examples, TheGliderMovesToItsPointThenGrowsWhenItArrives) {
  ASSERT_NO_FATAL_FAILURE(load("glide"));
  Object& toy = *e.find("Toy");
  const Glider& glider = toy.require<Glider>();
  runSeconds(e, 0.5);
  EXPECT_GT(toy.position().x, -2.0f);
  EXPECT_LT(toy.position().y, 1.0f);
  EXPECT_FALSE(glider.arrived());
  // The glide is still under way at 0.5 seconds and must be over by 1.55.
  runSeconds(e, 1.05);
  EXPECT_TRUE(glider.arrived());
  EXPECT_NEAR(toy.position().x, 0.0f, 1e-4);
  EXPECT_NEAR(toy.position().y, 1.0f, 1e-4);
  runSeconds(e, 0.35);
  EXPECT_NEAR(toy.localScale().x, 1.25f, 1e-4);
}

}  // namespace
