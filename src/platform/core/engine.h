#pragma once
// The engine: the frame loop and game clock (engine.cpp), the object tree and
// lifecycle (object_tree.cpp), scenes loaded from files (scene_switch.cpp),
// routines and delayed calls (scheduler.h) and services.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/core/object.h"
#include "platform/core/scheduler.h"

namespace plat {

struct EngineConfig {
  std::filesystem::path scenesDir = "scenes";
  std::filesystem::path assetsDir = "assets";
  std::filesystem::path dataDir = "data";
  uint64_t seed = 0;
  bool headless = true;
  // Frames of fixed game time that come as fast as they are made (headless,
  // scripted play): nothing waits for wall time, so work handed to another
  // thread is settled before each step and lands at a frame the game's own
  // timeline fixes. Off in a window, where such work never holds up a frame.
  bool fixedStep = true;
  // The build's application identifier, in reverse-domain form.
  std::string appId = "com.pomplet.dressup";
  // How the simulated ad network behaves; empty: "ad_network.json" in the data folder.
  std::filesystem::path adNetworkProfile;
};

// A module of the engine that takes part in every frame (input, tweens,
// animation, audio ...). Created on first use through Engine::service<S>().
class Service {
 public:
  virtual ~Service() = default;
  virtual void beforeUpdate() {}
  virtual void afterUpdate() {}
  // On the fixed-step clock, before the clock moves: returns once everything
  // this service handed to other threads has ended (finished, failed or hit
  // its own limits), so that the next beforeUpdate hands it all back.
  virtual void settle() {}
  // The current scene's objects are about to go.
  virtual void sceneUnloading() {}
};

struct SceneDesc;

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  // The engine of the running game (the one made last), for static helpers
  // that are called without an object; MissingObjectError when there is none.
  static Engine& current();

  // Clock: game time in seconds, the last frame's duration, frame number.
  double time() const { return time_; }
  double deltaTime() const { return deltaTime_; }
  uint64_t frameCount() const { return frame_; }
  // One frame: clock, start, update, routines, delayed calls, services,
  // destruction and scene switches.
  void frame(double dt);

  // Objects.
  Object& createObject(std::string name, Object* parent = nullptr);
  void destroy(Object* obj);
  void destroy(Component* c);
  // The tree's side of Object::setParent and Object::addComponent.
  void moveObject(Object& obj, Object* newParent, bool keepWorldPosition);
  Component& addComponent(Object& owner, std::unique_ptr<Component> c);
  // First object active in the hierarchy with exactly this name.
  Object* find(std::string_view name) const;
  // Like find, but a missing object is a MissingObjectError.
  Object& require(std::string_view name) const;
  Object* findByPath(std::string_view path) const;
  const std::vector<std::unique_ptr<Object>>& roots() const { return roots_; }
  // A copy of a template of the current scene; references inside point into the copy.
  Object* instantiate(std::string_view templateName, Object* parent = nullptr);

  // Scenes. loadScene switches at the end of the frame.
  void loadScene(int buildIndex);
  void loadScene(std::string_view name);
  // Immediate switches, for start-up and tests; not from inside a frame, since the old
  // scene is freed at once. False (and one log line) when refused.
  bool loadSceneNow(std::string_view name);
  bool loadSceneFromText(std::string_view text, const std::string& fileLabel, const std::string& sceneName);
  int sceneCount() const { return static_cast<int>(buildList_.size()); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  const std::string& activeSceneName() const { return sceneName_; }
  int activeSceneIndex() const;
  int onSceneLoaded(std::function<void(const std::string&)> callback);
  void removeSceneLoaded(int id);

  Random& random() { return random_; }

  void setAppFocus(bool focused);
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  template <class S>
  S& service() {
    auto it = services_.find(std::type_index(typeid(S)));
    if (it != services_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    serviceOrder_.push_back(s.get());
    services_.emplace(std::type_index(typeid(S)), std::move(s));
    return ref;
  }
  template <class S>
  S* findService() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // Runs f; an exception escaping it is logged with the component's name and
  // the frame goes on. What ran is `what` followed by `subject` (a routine's
  // or handler's name), joined only for the log line.
  template <class F>
  void guard(const Component* c, std::string_view what, F&& f) {
    guard(c, what, {}, std::forward<F>(f));
  }
  template <class F>
  void guard(const Component* c, std::string_view what, std::string_view subject, F&& f) {
    try {
      f();
    } catch (const std::exception& e) {
      reportException(c, what, subject, e.what());
    } catch (...) {
      reportException(c, what, subject, "unknown exception");
    }
  }
  void reportException(const Component* c, std::string_view what, std::string_view subject, const char* message);

  // Routines and delayed calls of every component.
  Scheduler& scheduler() { return scheduler_; }

 private:
  // A component in the update order; the token tells when it has been freed.
  struct Updated {
    Component* component;
    std::weak_ptr<Liveness> token;
  };

  // Puts a component into the update order.
  void enlist(Component& c);
  // Calls f for each component still there of those in the update order when the pass began.
  template <class F>
  void eachUpdated(F&& f);
  void flushDestroyed();
  // Puts an object under a parent, or among the roots of the running scene.
  Object& adopt(std::unique_ptr<Object> obj, Object* parent);
  // Takes an object out of its parent's children or the roots; nullptr when it is in neither.
  std::unique_ptr<Object> detach(Object* obj);
  void readBuildList();

  EngineConfig config_;
  double time_ = 0;
  double deltaTime_ = 0;
  uint64_t frame_ = 0;
  Random random_;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Updated> components_;  // update order
  std::vector<Object*> destroyQueue_;
  std::vector<std::unique_ptr<Component>> pendingComponents_;
  Scheduler scheduler_;

  std::vector<std::string> buildList_;
  std::string sceneName_;
  std::optional<std::string> pendingScene_;  // switched to at the end of the frame
  std::unique_ptr<SceneDesc> currentDesc_;  // templates of the current scene
  std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneLoaded_;
  int nextSubscription_ = 1;

  std::unordered_map<std::type_index, std::unique_ptr<Service>> services_;
  std::vector<Service*> serviceOrder_;
};

}  // namespace plat
