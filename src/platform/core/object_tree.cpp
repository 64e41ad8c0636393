/*
 * Keeps the hierarchy's ownership in one place: an object belongs either to its parent or to the
 * engine's root list, and these functions move it between them. Creating and instantiating end in
 * adopt, re-parenting is detach followed by adopt, and freeing a queued object is a detach whose
 * result is dropped. Newly placed objects and components are activated after they are in the tree.
 * Destroying an object happens in two steps: destroy deactivates, marks and queues it, and
 * flushDestroyed later delivers the destroy hooks and frees it.
 */
#include "platform/core/engine.h"

// The object tree: creating, finding, copying and destroying objects.
#include "platform/core/owned_list.h"
#include "platform/core/scene_builder.h"
#include "platform/scene/scene_file.h"

namespace plat {

Object& Engine::createObject(std::string name, Object* parent) {
  return adopt(std::make_unique<Object>(*this, std::move(name)), parent);
}

Object& Engine::adopt(std::unique_ptr<Object> obj, Object* parent) {
  Object& ref = *obj;
  if (parent) {
    parent->adoptChild(std::move(obj), LifecycleKey());
  } else {
    ref.becomeRoot(LifecycleKey());
    roots_.push_back(std::move(obj));
  }
  return ref;
}

// The caller receives ownership, so ignoring the result frees the object. The result is null when
// the object has no parent and is not among the roots either.
std::unique_ptr<Object> Engine::detach(Object* obj) {
  if (obj->parent()) return obj->parent()->releaseChild(obj, LifecycleKey());
  return takeOut(roots_, obj);
}

void Engine::moveObject(Object& obj, Object* newParent, bool keepWorldPosition) {
  if (newParent == obj.parent()) return;
  // Walks up from the new parent: moving A under A/B/C visits C, B, then A and throws. This runs
  // before detach, so a refused move leaves the tree as it was.
  for (Object* p = newParent; p; p = p->parent())
    if (p == &obj) throw std::invalid_argument("an object cannot become its own descendant");
  // Both values are read while the old parent is still in place, since detaching changes what they
  // are computed from.
  const Vec3 world = obj.position();
  const bool wasActive = obj.activeInHierarchy();
  std::unique_ptr<Object> self = detach(&obj);
  if (!self) throw std::logic_error("object is not in the hierarchy");
  adopt(std::move(self), newParent);
  if (keepWorldPosition) obj.setPosition(world);
  const bool nowActive = obj.activeInHierarchy();
  // Hooks run just when the effective state flips; a move between two active parents triggers
  // none.
  if (wasActive != nowActive && obj.inScene()) obj.propagateActive(nowActive, LifecycleKey());
}

Component& Engine::addComponent(Object& owner, std::unique_ptr<Component> c) {
  Component& ref = owner.placeComponent(std::move(c), LifecycleKey());
  enlist(ref);
  if (owner.inScene() && owner.activeInHierarchy()) ref.activate(LifecycleKey());
  return ref;
}

void Engine::destroy(Object* obj) {
  if (!obj || obj->destroyed()) return;
  if (obj->activeInHierarchy() && obj->inScene()) obj->propagateActive(false, LifecycleKey());
  obj->markDestroyedTree(LifecycleKey());
  destroyQueue_.push_back(obj);
}

// Unlike an object, a component gets its destroy call and leaves its owner's list right away; the
// freeing alone is put off.
void Engine::destroy(Component* c) {
  if (!c || c->destroyed()) return;
  c->deactivate(LifecycleKey());
  c->retire(LifecycleKey());
  c->runDestroy(LifecycleKey());
  // Freed at the end of the frame so the caller's stack stays valid.
  pendingComponents_.push_back(c->object().releaseComponent(c, LifecycleKey()));
}

void Engine::flushDestroyed() {
  pendingComponents_.clear();
  // A queued object may sit inside another queued one: free from the leaves up
  // by checking liveness tokens before touching each entry.
  std::vector<std::pair<std::weak_ptr<Liveness>, Object*>> queue;
  // Entries are handled in queue order. If A and its child A/B are both queued with A first,
  // freeing A expires B's token and B is skipped without being touched.
  for (Object* o : destroyQueue_) queue.emplace_back(o->token(), o);
  // Emptied before the hooks run, so objects destroyed from within a hook collect in a fresh queue
  // instead of changing the one being walked.
  destroyQueue_.clear();
  for (auto& [token, obj] : queue) {
    if (token.expired()) continue;
    obj->deliverDestroy(LifecycleKey());
    detach(obj);  // the owner it hands back frees it here
  }
  // Comes last so that it also drops the update entries of components freed just above.
  std::erase_if(components_, [](const Updated& u) { return u.token.expired(); });
}

Object* Engine::find(std::string_view name) const {
  std::vector<const Object*> stack;
  // Pushed in reverse so the first root is popped first. With roots A (children B, C) and D, the
  // visit order is A, B, C, D; an inactive object hides its whole subtree.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const Object* o = stack.back();
    stack.pop_back();
    if (o->destroyed() || !o->activeSelf()) continue;
    if (o->name() == name) return const_cast<Object*>(o);
    for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

Object& Engine::require(std::string_view name) const {
  if (Object* o = find(name)) return *o;
  throw MissingObjectError("no active object named \"" + std::string(name) + "\"");
}

// For "Root/Child" the first part picks a root, start becomes 5, and the second part is looked up
// among that root's children. Inactive roots match too, unlike in find.
Object* Engine::findByPath(std::string_view path) const {
  Object* cur = nullptr;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!cur) {
      for (const auto& r : roots_)
        if (r->name() == part && !r->destroyed()) {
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
    // Callers see one exception type, whether the template is absent or fails to build.
    throw MissingObjectError(e.what());
  }
  Object* raw = &adopt(std::move(copy), parent);
  std::vector<Object*> stack{raw};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // The builder's components did not pass through Engine::addComponent, so they are enlisted
    // here, the whole copy before any of it is activated.
    for (auto& c : o->components()) enlist(*c);
    for (auto& ch : o->children()) stack.push_back(ch.get());
  }
  if (raw->inScene() && raw->activeInHierarchy()) raw->propagateActive(true, LifecycleKey());
  return raw;
}

}  // namespace plat
