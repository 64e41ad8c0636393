/*
 * Moves objects into and out of the tree's owning lists, looks them up by name or path, and copies
 * templates. Destruction has two stages: destroy switches the target off and marks it at once, and
 * flushDestroyed frees it later, so pointers on the caller's stack outlive the call. Name lookups
 * pass over what is marked in between.
 */
#include "platform/engine.h"

// The object tree: creating, finding, copying and destroying objects.
#include <algorithm>

#include "platform/scene_builder.h"
#include "platform/scene_file.h"

namespace plat {

Object& Engine::createObject(std::string name, Object* parent) {
  return adopt(std::make_unique<Object>(*this, std::move(name)), parent);
}

Object& Engine::adopt(std::unique_ptr<Object> obj, Object* parent) {
  Object& ref = *obj;
  // The object must belong to no list yet. A null parent makes it a live root, which puts
  // everything below it in the scene.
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
  // Switching off comes before the marks, since propagateActive skips destroyed components and
  // children.
  if (obj->activeInHierarchy() && obj->inScene()) obj->propagateActive(false);
  obj->markDestroyedTree();
  destroyQueue_.push_back(obj);
}

// Unlike the components of a destroyed object, this one gets onDestroy at once and leaves its
// owner's list here; only its memory waits for flushDestroyed. A component that never woke gets no
// onDestroy.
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
  // The queue is copied and emptied before the hooks run, so what an onDestroy destroys waits for
  // the next flush. An object already freed with its ancestor shows an expired token.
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
    // slot_ is the index in this list: in a, null, b the last one moves from 2 to 1.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
  }
}

Object* Engine::find(std::string_view name) const {
  std::vector<const Object*> stack;
  // Pushed in reverse so the stack yields the first sibling first. The search goes depth first in
  // list order, and an inactive object hides its whole branch.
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

// Finds inactive objects too, unlike find. "A/B" takes the first live root named A, then its first
// live child B; an empty part is looked up as an empty name.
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
  // The components of the whole copy are registered before propagateActive wakes the first, so an
  // awake finds the copy complete.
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

}  // namespace plat
