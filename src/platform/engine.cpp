/*
 * Drives the game loop and owns the scene roots, services and component slots it runs on. Within a
 * frame services go first, then component starts, updates, scheduled routines, services again,
 * deferred destruction and finally a requested scene change, so no scene is swapped while
 * components are being walked. Live engines form a stack, and the newest one answers as the
 * current engine.
 */
#include "platform/engine.h"

#include <algorithm>

#include "platform/scene_file.h"

namespace plat {

namespace {
std::vector<Engine*>& liveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed), scheduler_(*this) {
  readBuildList();
  // Listed last, so an engine whose build list throws is never left in the stack.
  liveEngines().push_back(this);
}

Engine& Engine::current() {
  if (liveEngines().empty()) throw MissingObjectError("no engine is running");
  return *liveEngines().back();
}

Engine::~Engine() {
  // Unlisted first, so code run during teardown no longer gets this engine as the current one.
  std::erase(liveEngines(), this);
  for (auto& root : roots_) {
    if (root->destroyed()) continue;
    if (root->activeInHierarchy()) root->propagateActive(false);
    root->markDestroyedTree();
  }
  scheduler_.clear();
  roots_.clear();
  serviceOrder_.clear();
  services_.clear();
}

void Engine::frame(double dt) {
  ++frame_;
  deltaTime_ = dt;
  time_ += dt;
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->beforeUpdate();

  // The count is fixed here, so components registered during this frame wait for the next one.
  // Slots are read by index because registering may reallocate the vector.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    // Set before the call, so start is attempted only once even if it throws.
    c->started_ = true;
    guard(c, "start", [c] { c->start(); });
  }
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    guard(c, "update", [c] { c->update(); });
  }
  scheduler_.run();
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->afterUpdate();
  flushDestroyed();
  // The request is emptied before loading, so one made during the load is kept for a later frame.
  if (pendingScene_) loadSceneNow(*std::exchange(pendingScene_, std::nullopt));
}

void Engine::setAppFocus(bool focused) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->isActiveAndEnabled()) continue;
    guard(c, "onAppFocus", [c, focused] { c->onAppFocus(focused); });
  }
}

void Engine::reportException(const Component* c, std::string_view what, std::string_view subject,
                             const char* message) {
  log::error("Exception in " + std::string(what) + std::string(subject) + " of " +
             (c ? c->describe() : std::string("?")) + ": " + message);
}

void Engine::registerComponent(Component* c) {
  if (c->slot_ != SIZE_MAX) return;
  c->slot_ = components_.size();
  components_.push_back(c);
}

void Engine::unregisterComponent(Component* c) {
  // The slot is nulled rather than erased, which keeps other components' slot numbers and running
  // loops valid.
  if (c->slot_ < components_.size() && components_[c->slot_] == c) components_[c->slot_] = nullptr;
  c->slot_ = SIZE_MAX;
}

void Engine::componentDeactivated(Component* c) { scheduler_.stopAllRoutines(*c); }

}  // namespace plat
