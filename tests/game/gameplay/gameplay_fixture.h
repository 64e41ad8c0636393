#pragma once
// The real gameplay scene, loaded headless with the game's own assets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "audio/AudioManager.h"
#include "gameplay/GameplayController.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_controls.h"
#include "test_support.h"

namespace testing_support {

// The game's own scenes; assets, data and headless as in configIn.
inline plat::EngineConfig gameConfig(const TempDir& dir) {
  plat::EngineConfig c = configIn(dir);
  c.scenesDir = std::filesystem::path(POMPLET_TEST_DIR) / ".." / "scenes";
  c.seed = 5;
  return c;
}

class GameplaySceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<plat::Engine>(gameConfig(dir));
    ASSERT_TRUE(engine->loadSceneNow("2.0.Gameplay"));
    gc = engine->findByPath("GameplayController")->getComponent<GameplayController>();
    ASSERT_NE(gc, nullptr);
  }

  plat::Object& at(const std::string& path) {
    plat::Object* o = engine->findByPath(path);
    if (!o) throw plat::MissingObjectError("no object at " + path);
    return *o;
  }
  plat::Animator& animatorAt(const std::string& path) { return at(path).require<plat::Animator>(); }
  plat::Object& rozoCategory(int i) { return *at("Canvas/MainPanel/RozoCategories").child(static_cast<size_t>(i)); }
  plat::Object& ruravCategory(int i) {
    return *at("Canvas/MainPanel/RuravCategories/Buttons").child(static_cast<size_t>(i));
  }
  // Presses a control as a player would: it becomes the selected control.
  void press(plat::Object& control) { ASSERT_TRUE(control.require<plat::Button>().press()); }
  void run(double seconds) { runSeconds(*engine, seconds); }
  // Use as ASSERT_TRUE(waitFor(...)): fails, rather than hangs, when `done`
  // never comes true.
  ::testing::AssertionResult waitFor(const std::function<bool()>& done, double maxSeconds) {
    return runUntil(*engine, done, maxSeconds);
  }

  TempDir dir;
  std::unique_ptr<plat::Engine> engine;
  GameplayController* gc = nullptr;
};

}  // namespace testing_support
