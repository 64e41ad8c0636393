#include "platform/engine.h"

#include <algorithm>

#include "platform/read_file.h"
#include "platform/scene_builder.h"
#include "platform/scene_instances.h"
#include "platform/scene_file.h"

namespace plat {

namespace {
// Waits end in the first frame whose clock reaches them; the slack absorbs
// the rounding of adding up fixed steps.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Routines and delayed calls end with their owner; once over, they are
// dropped at the end of the pass over them.
struct Engine::Scheduled {
  Component* owner;
  std::weak_ptr<Liveness> token;
  bool over = false;
};

struct Engine::RoutineSlot : Scheduled {
  std::string name;  // empty when started by reference
  Routine routine;
  double resumeAt = 0;
  uint64_t notBefore = 0;
};

struct Engine::DelayedCall : Scheduled {
  const MethodInfo* method;
  double due = 0;
  double interval = 0;  // 0: once
};

namespace {
// One pass over the routines or delayed calls that were there when it began
// (those added meanwhile wait for the next frame).
template <class P, class F>
void runScheduled(std::vector<std::unique_ptr<P>>& list, F&& run) {
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    P& p = *list[i];
    if (p.over) continue;
    if (p.token.expired() || p.owner->destroyed()) {
      p.over = true;
      continue;
    }
    run(p);
  }
  std::erase_if(list, [](const auto& p) { return p->over; });
}
}  // namespace

namespace {
std::vector<Engine*>& liveEngines() {
  static std::vector<Engine*> engines;
  return engines;
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), random_(config_.seed) {
  readBuildList();
  liveEngines().push_back(this);
}

Engine& Engine::current() {
  if (liveEngines().empty()) throw MissingObjectError("no engine is running");
  return *liveEngines().back();
}

Engine::~Engine() {
  std::erase(liveEngines(), this);
  for (auto& root : roots_) {
    if (root->destroyed()) continue;
    if (root->activeInHierarchy()) root->propagateActive(false);
    root->markDestroyedTree();
  }
  routines_.clear();
  delayed_.clear();
  roots_.clear();
  serviceOrder_.clear();
  services_.clear();
}

void Engine::readBuildList() {
  const std::filesystem::path file = config_.scenesDir / "build_list.txt";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;  // no scenes listed
  std::string why;
  const std::optional<std::string> text = readFile(file, &why);
  if (!text) {
    log::error("The build list " + file.string() + " cannot be read: " + why);
    return;
  }
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text->size()) {
    const size_t nl = std::min(text->find('\n', pos), text->size());
    std::string line = text->substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    // A scene is a file in the scenes folder: a name that is not one is dropped.
    if (!pathUnder(config_.scenesDir, line)) {
      log::error(file.string() + ":" + std::to_string(lineNo) + ": \"" + printable(line) +
                 "\" is not a scene name; line ignored");
      continue;
    }
    buildList_.push_back(line);
  }
}

void Engine::frame(double dt) {
  ++frame_;
  deltaTime_ = dt;
  time_ += dt;
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->beforeUpdate();

  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    guard(c, "start", [c] { c->start(); });
  }
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
    guard(c, "update", [c] { c->update(); });
  }
  runRoutines();
  runDelayed();
  for (size_t i = 0; i < serviceOrder_.size(); ++i) serviceOrder_[i]->afterUpdate();
  flushDestroyed();
  if (pendingScene_) loadSceneNow(*std::exchange(pendingScene_, std::nullopt));
}

Object& Engine::createObject(std::string name, Object* parent) {
  return adopt(std::make_unique<Object>(*this, std::move(name)), parent);
}

Object& Engine::adopt(std::unique_ptr<Object> obj, Object* parent) {
  Object& ref = *obj;
  ref.parent_ = parent;
  if (parent) {
    parent->children_.push_back(std::move(obj));
  } else {
    ref.live_ = true;
    roots_.push_back(std::move(obj));
  }
  return ref;
}

std::unique_ptr<Object> Engine::detach(Object* obj) {
  auto& list = obj->parent_ ? obj->parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [obj](const auto& p) { return p.get() == obj; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<Object> taken = std::move(*it);
  list.erase(it);
  return taken;
}

void Engine::destroy(Object* obj) {
  if (!obj || obj->destroyed()) return;
  if (obj->activeInHierarchy() && obj->inScene()) obj->propagateActive(false);
  obj->markDestroyedTree();
  destroyQueue_.push_back(obj);
}

void Engine::destroy(Component* c) {
  if (!c || c->destroyed()) return;
  c->deliverDisable();
  componentDeactivated(c);
  c->markDestroyed();
  Object& owner = c->object();
  auto& list = owner.components_;
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->get() == c) {
      if (c->awoken_) guard(c, "onDestroy", [c] { c->onDestroy(); });
      // Freed at the end of the frame so the caller's stack stays valid.
      pendingComponents_.push_back(std::move(*it));
      list.erase(it);
      break;
    }
}

void Engine::finishDestroy(Object* obj) {
  for (auto& c : obj->components_)
    if (c->awoken_) guard(c.get(), "onDestroy", [&c] { c->onDestroy(); });
  for (auto& ch : obj->children_) finishDestroy(ch.get());
}

void Engine::flushDestroyed() {
  pendingComponents_.clear();
  // A queued object may sit inside another queued one: free from the leaves up
  // by checking liveness tokens before touching each entry.
  std::vector<std::pair<std::weak_ptr<Liveness>, Object*>> queue;
  for (Object* o : destroyQueue_) queue.emplace_back(o->token(), o);
  destroyQueue_.clear();
  for (auto& [token, obj] : queue) {
    if (token.expired()) continue;
    finishDestroy(obj);
    detach(obj);  // the owner it hands back frees it here
  }
  // Close the gaps left by destroyed components.
  const auto gaps = std::remove(components_.begin(), components_.end(), nullptr);
  if (gaps != components_.end()) {
    components_.erase(gaps, components_.end());
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
  }
}

Object* Engine::find(std::string_view name) const {
  std::vector<const Object*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    if (o->destroyed() || !o->active_) continue;
    if (o->name_ == name) return const_cast<Object*>(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

Object& Engine::require(std::string_view name) const {
  if (Object* o = find(name)) return *o;
  throw MissingObjectError("no active object named \"" + std::string(name) + "\"");
}

Object* Engine::findByPath(std::string_view path) const {
  Object* cur = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!cur) {
      for (const auto& r : roots_)
        if (r->name_ == part && !r->destroyed()) {
          cur = r.get();
          break;
        }
    } else {
      cur = cur->findChild(part);
    }
    if (!cur) return nullptr;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return cur;
}

Object* Engine::instantiate(std::string_view templateName, Object* parent) {
  if (!currentDesc_) throw MissingObjectError("no scene is loaded to copy templates from");
  std::unique_ptr<Object> copy;
  try {
    copy = SceneBuilder(*this, *currentDesc_).buildTemplate(std::string(templateName));
  } catch (const SceneError& e) {
    throw MissingObjectError(e.what());
  }
  Object* raw = &adopt(std::move(copy), parent);
  std::vector<Object*> stack{raw};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) registerComponent(c.get());
    for (auto& ch : o->children_) stack.push_back(ch.get());
  }
  if (raw->inScene() && raw->activeInHierarchy()) raw->propagateActive(true);
  return raw;
}

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCount()) {
    log::error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
    return;
  }
  loadScene(buildList_[static_cast<size_t>(buildIndex)]);
}

void Engine::loadScene(std::string_view name) {
  pendingScene_ = std::string(name);
}

int Engine::activeSceneIndex() const {
  auto it = std::find(buildList_.begin(), buildList_.end(), sceneName_);
  return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

bool Engine::loadSceneNow(std::string_view name) {
  const auto file = pathUnder(config_.scenesDir, std::string(name) + ".scene");
  if (!file) {
    log::error("Scene \"" + printable(name) + "\" could not be loaded: not a scene name");
    return false;
  }
  std::string why;
  const std::optional<std::string> text = readFile(*file, &why);
  if (!text) {
    log::error("Scene \"" + std::string(name) + "\" could not be loaded: cannot read " + file->string() + ": " + why);
    return false;
  }
  return loadSceneFromText(*text, file->string(), std::string(name));
}

bool Engine::loadSceneFromText(std::string_view text, const std::string& fileLabel, const std::string& sceneName) {
  auto desc = std::make_unique<SceneDesc>();
  std::vector<std::unique_ptr<Object>> built;
  try {
    *desc = parseScene(text, fileLabel);
    expandInstances(*desc, config_.scenesDir);
    built = SceneBuilder(*this, *desc).buildScene();
  } catch (const SceneError& e) {
    log::error(std::string("Scene refused: ") + e.what());
    return false;
  }

  for (Service* s : serviceOrder_) s->sceneUnloading();
  for (auto& root : roots_)
    if (!root->survivor_) destroy(root.get());
  flushDestroyed();

  currentDesc_ = std::move(desc);
  sceneName_ = sceneName;
  std::vector<Object*> fresh;
  for (auto& r : built) fresh.push_back(&adopt(std::move(r), nullptr));
  for (Object* root : fresh) {
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      for (auto& c : o->components_) registerComponent(c.get());
      for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
  for (Object* root : fresh)
    if (!root->destroyed() && root->active_) root->propagateActive(true);
  auto callbacks = sceneLoaded_;
  for (auto& [id, cb] : callbacks) {
    try {
      cb(sceneName_);
    } catch (const std::exception& e) {
      log::error(std::string("Exception in a scene-loaded handler: ") + e.what());
    }
  }
  return true;
}

int Engine::onSceneLoaded(std::function<void(const std::string&)> callback) {
  sceneLoaded_.emplace_back(nextSubscription_, std::move(callback));
  return nextSubscription_++;
}

void Engine::removeSceneLoaded(int id) {
  std::erase_if(sceneLoaded_, [id](const auto& p) { return p.first == id; });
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
  if (c->slot_ < components_.size() && components_[c->slot_] == c) components_[c->slot_] = nullptr;
  c->slot_ = SIZE_MAX;
}

void Engine::componentDeactivated(Component* c) { stopAllRoutines(c); }

void Engine::startRoutine(Component* owner, std::string name, Routine r) {
  if (!r.valid()) return;
  if (!owner->object().activeInHierarchy() || owner->destroyed()) {
    log::error("Routine " + (name.empty() ? std::string("(unnamed)") : name) + " of " + owner->describe() +
               " not started: the object is inactive");
    return;
  }
  auto slot = std::make_unique<RoutineSlot>(RoutineSlot{{owner, owner->token()}, std::move(name), std::move(r)});
  RoutineSlot& ref = *slot;
  routines_.push_back(std::move(slot));
  stepRoutine(ref);
}

void Engine::stepRoutine(RoutineSlot& slot) {
  bool failed = true;
  guard(slot.owner, slot.name.empty() ? "a routine" : "routine ", slot.name, [&] {
    const double w = slot.routine.step();
    failed = false;
    if (slot.routine.done()) {
      slot.over = true;
    } else {
      slot.resumeAt = time_ + w;
      slot.notBefore = frame_ + 1;
    }
  });
  if (failed) slot.over = true;
}

void Engine::runRoutines() {
  runScheduled(routines_, [this](RoutineSlot& s) {
    if (frame_ >= s.notBefore && time_ + kTimeSlack >= s.resumeAt) stepRoutine(s);
  });
}

void Engine::stopRoutines(const Component* owner, std::string_view name) {
  for (auto& s : routines_)
    if (s->owner == owner && !s->name.empty() && s->name == name && !s->token.expired()) s->over = true;
}

void Engine::stopAllRoutines(const Component* owner) {
  for (auto& s : routines_)
    if (s->owner == owner && !s->token.expired()) s->over = true;
}

void Engine::addDelayed(Component* owner, std::string_view method, double delay, double interval) {
  const MethodInfo* m = owner->type().method(method);
  if (!m) {
    log::error(owner->describe() + ": no method named " + std::string(method) + " to call later");
    return;
  }
  delayed_.push_back(std::make_unique<DelayedCall>(
      DelayedCall{{owner, owner->token()}, m, time_ + std::max(0.0, delay), interval}));
}

void Engine::cancelDelayed(const Component* owner, std::string_view method) {
  for (auto& d : delayed_)
    if (d->owner == owner && d->method->name == method) d->over = true;
}

bool Engine::isInvoking(const Component* owner, std::string_view method) const {
  for (const auto& d : delayed_)
    if (d->owner == owner && d->method->name == method && !d->over && !d->token.expired()) return true;
  return false;
}

void Engine::runDelayed() {
  runScheduled(delayed_, [this](DelayedCall& d) {
    if (time_ + kTimeSlack < d.due) return;
    if (d.interval > 0) d.due = std::max(d.due + d.interval, time_ + kTimeSlack * 2);
    else d.over = true;
    Component* owner = d.owner;
    const MethodInfo* m = d.method;
    guard(owner, "delayed call ", m->name, [&] { m->call(*owner, Arg{}); });
  });
}

}  // namespace plat
