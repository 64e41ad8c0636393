/*
 * Implements the object tree: each object owns its components and children, and points back to its
 * parent without owning it. Activity and destruction travel down from an object to its components
 * and then its children, while world transforms, paths and scene membership are worked out by
 * walking up. Edits that touch a running scene, such as setParent and add, go through the engine;
 * the build calls attach parts directly and run no hooks.
 */
#include "platform/core/object.h"

#include "platform/core/engine.h"
#include "platform/core/owned_list.h"

namespace plat {

Object::Object(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

Object::~Object() {
  // Children and components go first, while this object is still whole.
  children_.clear();
  components_.clear();
}

std::string Object::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

// One inactive or destroyed ancestor is enough to make the whole branch below it inactive.
bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed()) return false;
  return true;
}

void Object::setActive(bool on) {
  if (active_ == on || destroyed()) return;
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  // Stored before the change is passed on, because Component::activate asks activeInHierarchy
  // before it delivers onEnable. Under an inactive parent only this flag changes, and it takes
  // effect when the parent is activated.
  active_ = on;
  if (parentActive && inScene()) propagateActive(on, LifecycleKey());
}

const Object& Object::root() const {
  const Object* r = this;
  while (r->parent_) r = r->parent_;
  return *r;
}

// Only the root's live_ counts, so a tree under construction stays out of the scene, and its hooks
// stay silent, until its root has gone through becomeRoot.
bool Object::inScene() const { return root().live_; }

void Object::propagateActive(bool nowActive, LifecycleKey key) {
  // By index, since a hook may add components or children while the pass runs.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed()) continue;
    if (nowActive) c->activate(key);
    else c->deactivate(key);
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    Object* ch = children_[i].get();
    // A child switched off by its own flag is skipped with everything below it, so activating a
    // parent does not wake it.
    if (ch->active_ && !ch->destroyed()) ch->propagateActive(nowActive, key);
  }
}

Object* Object::child(size_t index) const {
  if (index >= children_.size())
    throw MissingObjectError("\"" + path() + "\" has no child " + std::to_string(index));
  return children_[index].get();
}

Object* Object::findChild(std::string_view n) const {
  for (const auto& c : children_)
    if (c->name_ == n && !c->destroyed()) return c.get();
  return nullptr;
}

void Object::setParent(Object* newParent, bool keepWorldPosition) {
  engine_->moveObject(*this, newParent, keepWorldPosition);
}

Mat4 Object::worldMatrix() const {
  // Parent matrices stand on the left, so a point is transformed by this object first and by the
  // root last.
  return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

Vec3 Object::position() const { return worldMatrix().transformPoint({0, 0, 0}); }

void Object::setPosition(Vec3 world) {
  // Undoes the parent's transform: under a parent that is only shifted by (10, 0, 0), the world
  // position (12, 0, 0) is stored as (2, 0, 0).
  localPosition_ = parent_ ? parent_->worldMatrix().inverseAffine().transformPoint(world) : world;
}

Vec3 Object::eulerAngles() const {
  // Angles are added axis by axis up the tree: 15 degrees here under a parent at 30 reads as 45.
  Vec3 e = localEuler_;
  for (const Object* p = parent_; p; p = p->parent_) e = e + p->localEuler_;
  return e;
}

void Object::setEulerAngles(Vec3 world) {
  Vec3 parentEuler{};
  for (const Object* p = parent_; p; p = p->parent_) parentEuler = parentEuler + p->localEuler_;
  // The reverse of eulerAngles: asking for 45 under a parent at 30 stores 15.
  localEuler_ = world - parentEuler;
}

Component& Object::addComponent(const TypeInfo& type) { return add(type.create()); }

Component& Object::add(std::unique_ptr<Component> c) { return engine_->addComponent(*this, std::move(c)); }

void Object::buildComponent(std::unique_ptr<Component> c, bool enabled, BuildKey) {
  c->setEnabled(enabled);  // not attached yet, so only the flag
  placeComponent(std::move(c), LifecycleKey());
}

void Object::buildChild(std::unique_ptr<Object> child, BuildKey) { adoptChild(std::move(child), LifecycleKey()); }

void Object::adoptChild(std::unique_ptr<Object> child, LifecycleKey) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

// Hands ownership to the caller; adoptChild or becomeRoot then sets parent_ anew.
std::unique_ptr<Object> Object::releaseChild(const Object* child, LifecycleKey) { return takeOut(children_, child); }

void Object::becomeRoot(LifecycleKey) {
  parent_ = nullptr;
  live_ = true;
}

Component& Object::placeComponent(std::unique_ptr<Component> c, LifecycleKey key) {
  // Attached first, so the component can already reach its object and engine once it is in the
  // list.
  c->attachTo(*this, key);
  components_.push_back(std::move(c));
  return *components_.back();
}

std::unique_ptr<Component> Object::releaseComponent(const Component* c, LifecycleKey) {
  return takeOut(components_, c);
}

// Marked on the root, so calling this on any child keeps the whole tree.
void Object::dontDestroyOnLoad() { root().survivor_ = true; }

bool Object::survivesLoads() const { return root().survivor_; }

void Object::markDestroyedTree(LifecycleKey key) {
  // Only marks, running no hook: the whole tree counts as destroyed before deliverDestroy calls
  // the first onDestroy.
  markDestroyed();
  for (auto& c : components_) c->retire(key);
  for (auto& ch : children_) ch->markDestroyedTree(key);
}

void Object::deliverDestroy(LifecycleKey key) {
  // By index: an onDestroy may add to these lists.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->runDestroy(key);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->deliverDestroy(key);
}

}  // namespace plat
