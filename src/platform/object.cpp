/*
 * Keeps one node of the scene tree: its parent, transform, components and active flag. Activity,
 * world transforms and scene membership are worked out by walking up the parents, while activation
 * and destruction marks spread down through the owned lists. Moving a node goes through the
 * engine's detach and adopt, and a component wakes through activate, once its object is active in
 * the scene.
 */
#include "platform/object.h"

#include "platform/engine.h"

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

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_)
    if (!o->active_ || o->destroyed()) return false;
  return true;
}

// Under an inactive parent only the object's own flag changes, since nothing below it was or
// becomes active in effect. Setting the present value, or calling this on a destroyed object, does
// nothing.
void Object::setActive(bool on) {
  if (active_ == on || destroyed()) return;
  const bool parentActive = !parent_ || parent_->activeInHierarchy();
  active_ = on;
  if (parentActive && inScene()) propagateActive(on);
}

const Object& Object::root() const {
  const Object* r = this;
  while (r->parent_) r = r->parent_;
  return *r;
}

bool Object::inScene() const { return root().live_; }

void Object::propagateActive(bool nowActive) {
  // Both loops go by index and read the size afresh, because the hooks they run may append
  // components or children, which would invalidate iterators.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed()) continue;
    if (nowActive) {
      activate(c);
    } else {
      c->deliverDisable();
      engine_->componentDeactivated(c);
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    Object* ch = children_[i].get();
    if (ch->active_ && !ch->destroyed()) ch->propagateActive(nowActive);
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
  if (newParent == parent_) return;
  for (Object* p = newParent; p; p = p->parent_)
    if (p == this) throw std::invalid_argument("an object cannot become its own descendant");
  // Position and activity are read before the move, as both depend on the old parents. With plain
  // offsets, a child at 15 in the world moved under a parent at 2 gets local position 13.
  const Vec3 world = position();
  const bool wasActive = activeInHierarchy();
  std::unique_ptr<Object> self = engine_->detach(this);
  if (!self) throw std::logic_error("object is not in the hierarchy");
  engine_->adopt(std::move(self), newParent);
  if (keepWorldPosition) setPosition(world);
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && inScene()) propagateActive(nowActive);
}

Mat4 Object::worldMatrix() const {
  return parent_ ? parent_->worldMatrix() * localMatrix() : localMatrix();
}

Vec3 Object::position() const { return worldMatrix().transformPoint({0, 0, 0}); }

void Object::setPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->worldMatrix().inverseAffine().transformPoint(world) : world;
}

Vec3 Object::eulerAngles() const {
  Vec3 e = localEuler_;
  for (const Object* p = parent_; p; p = p->parent_) e = e + p->localEuler_;
  return e;
}

// Takes off what eulerAngles adds: a world angle of 50 under parents summing to 20 stores 30.
void Object::setEulerAngles(Vec3 world) {
  Vec3 parentEuler{};
  for (const Object* p = parent_; p; p = p->parent_) parentEuler = parentEuler + p->localEuler_;
  localEuler_ = world - parentEuler;
}

Component& Object::addComponent(const TypeInfo& type) {
  auto c = type.create();
  Component& ref = *c;
  attach(std::move(c), true);
  return ref;
}

// Without the lifecycle the component is neither registered nor woken; Engine::instantiate does
// both once the whole copy stands.
void Object::attach(std::unique_ptr<Component> c, bool runLifecycle) {
  Component* raw = c.get();
  raw->object_ = this;
  components_.push_back(std::move(c));
  if (!runLifecycle) return;
  engine_->registerComponent(raw);
  if (inScene() && activeInHierarchy()) activate(raw);
}

void Object::buildComponent(std::unique_ptr<Component> c, bool enabled, BuildKey) {
  c->enabled_ = enabled;
  attach(std::move(c), false);
}

void Object::buildChild(std::unique_ptr<Object> child, BuildKey) {
  child->parent_ = this;
  children_.push_back(std::move(child));
}

void Object::activate(Component* c) {
  if (!c->awoken_) {
    // Set before the call, so a change of activity made inside awake cannot run it twice. A
    // disabled component wakes too, but is not enabled.
    c->awoken_ = true;
    engine_->guard(c, "awake", [c] { c->awake(); });
  }
  // awake may have deactivated or destroyed what it belongs to.
  if (c->enabled_ && activeInHierarchy() && !c->destroyed()) c->deliverEnable();
}

void Object::dontDestroyOnLoad() { root().survivor_ = true; }

bool Object::survivesLoads() const { return root().survivor_; }

void Object::markDestroyedTree() {
  markDestroyed();
  for (auto& c : components_) c->markDestroyedTree();
  for (auto& ch : children_) ch->markDestroyedTree();
}

}  // namespace plat
