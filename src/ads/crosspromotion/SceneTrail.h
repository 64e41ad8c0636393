#pragma once
// Which scene came before the current one, from the first time it is asked
// on. The menu tells from it how the player got there.
#include <string>

#include "platform/core/engine.h"

class SceneTrail : public plat::Service {
 public:
  explicit SceneTrail(plat::Engine& engine) : engine_(engine), current_(engine.activeSceneName()) {
    subscription_ = engine.onSceneLoaded([this](const std::string& name) {
      previous_ = current_;
      current_ = name;
    });
  }
  ~SceneTrail() override { engine_.removeSceneLoaded(subscription_); }
  SceneTrail(const SceneTrail&) = delete;
  SceneTrail& operator=(const SceneTrail&) = delete;

  // Empty before the first scene change seen.
  const std::string& previous() const { return previous_; }

 private:
  plat::Engine& engine_;
  std::string previous_, current_;
  int subscription_ = 0;
};
