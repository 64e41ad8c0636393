/*
 * Runs the game's frame loop and keeps the list of engines alive, from which current() takes the
 * newest. A frame advances the clock, then passes through services, starts, updates, the scheduler
 * and services again, and only then frees destroyed objects and switches scene. Component passes
 * go over components_, which enlist fills.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/scene/scene_file.h"

namespace plat {

namespace {
std::vector<Engine*>& liveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed), scheduler_(*this) {
  readBuildList();
  liveEngines().push_back(this);
}

Engine& Engine::current() {
  if (liveEngines().empty()) throw MissingObjectError("no engine is running");
  return *liveEngines().back();
}

Engine::~Engine() {
  std::erase(liveEngines(), this);
  // Objects get their onDisable while the scheduler and services still exist; the members are then
  // emptied in dependency order, objects before services.
  for (auto& root : roots_) {
    if (root->destroyed()) continue;
    if (root->activeInHierarchy()) root->propagateActive(false, LifecycleKey());
    root->markDestroyedTree(LifecycleKey());
  }
  scheduler_.clear();
  roots_.clear();
  serviceOrder_.clear();
  services_.clear();
}

template <class F>
void Engine::eachUpdated(F&& f) {
  // What joins during the pass waits for the next.
  const size_t n = components_.size();
  // By index, because a hook may add components and make the vector reallocate.
  for (size_t i = 0; i < n; ++i)
    if (!components_[i].token.expired()) f(*components_[i].component);
}

void Engine::frame(double dt) {
  if (config_.fixedStep)
    for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->settle();
  ++frame_;
  deltaTime_ = dt;
  time_ += dt;
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->beforeUpdate();

  eachUpdated([](Component& c) { c.runStart(LifecycleKey()); });
  // A component enlisted during the start pass is visited here, but runUpdate turns it away until
  // its start has run in the next frame.
  eachUpdated([](Component& c) { c.runUpdate(LifecycleKey()); });
  scheduler_.run();
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->afterUpdate();
  flushDestroyed();
  // The request is emptied before loading begins, so one made during the load is kept for a later
  // frame.
  if (pendingScene_) loadSceneNow(*std::exchange(pendingScene_, std::nullopt));
}

void Engine::setAppFocus(bool focused) {
  eachUpdated([focused](Component& c) { c.runAppFocus(focused, LifecycleKey()); });
}

void Engine::reportException(const Component* c, std::string_view what, std::string_view subject,
                             const char* message) {
  log::error("Exception in " + std::string(what) + std::string(subject) + " of " +
             (c ? c->describe() : std::string("?")) + ": " + message);
}

void Engine::enlist(Component& c) { components_.push_back({&c, c.token()}); }

}  // namespace plat
