#pragma once
// Scene objects: a name, an active flag, a place in the hierarchy, a
// transform and components.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math.h"
#include "platform/core/build_key.h"
#include "platform/core/component.h"
#include "platform/core/lifecycle_key.h"

namespace plat {

class Engine;

class Object : public Tracked {
 public:
  Object(Engine& engine, std::string name);
  ~Object() override;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  // "Root/Child/Grandchild".
  std::string path() const;

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void setActive(bool on);

  // Hierarchy. child() throws MissingObjectError when out of range.
  Object* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
  Object* child(size_t index) const;
  Object* findChild(std::string_view name) const;
  // Moves this object under another (nullptr: to the scene's roots).
  void setParent(Object* newParent, bool keepWorldPosition = false);

  // Transform. Rotation is Euler angles in degrees.
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e) { localEuler_ = e; }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) { localScale_ = s; }
  Vec3 position() const;
  void setPosition(Vec3 world);
  Vec3 eulerAngles() const;
  void setEulerAngles(Vec3 world);
  Mat4 localMatrix() const { return Mat4::trs(localPosition_, localEuler_, localScale_); }
  Mat4 worldMatrix() const;

  // Components.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroyed()) return t;
    return nullptr;
  }
  // Like getComponent, but a missing component is a MissingObjectError.
  template <class T>
  T& require() const {
    if (T* t = getComponent<T>()) return *t;
    throw MissingObjectError("\"" + path() + "\" has no " + T::staticType().name);
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroyed()) out.push_back(t);
    return out;
  }
  template <class T>
  T* getComponentInChildren() const {
    if (T* t = getComponent<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->getComponentInChildren<T>()) return t;
    return nullptr;
  }
  // Adds a component now; it is awoken and enabled at once when the object is active.
  template <class T, class... A>
  T& addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    add(std::move(c));
    return ref;
  }
  Component& addComponent(const TypeInfo& type);

  // Part of the running scene (not a scene still being built).
  bool inScene() const;

  // Stays when another scene is loaded (applies to the object's root).
  void dontDestroyOnLoad();
  bool survivesLoads() const;

  // Building a scene, before the object is in one: its starting active flag,
  // and components and children put in place without any lifecycle call.
  void buildActive(bool on, BuildKey) { active_ = on; }
  void buildComponent(std::unique_ptr<Component> c, bool enabled, BuildKey);
  void buildChild(std::unique_ptr<Object> child, BuildKey);

  // The tree's edits, made by the engine (see LifecycleKey). Each keeps this
  // object's parent, children and components in step; none calls a hook
  // except propagateActive and deliverDestroy.
  void adoptChild(std::unique_ptr<Object> child, LifecycleKey);
  // nullptr when it is not a child of this object.
  std::unique_ptr<Object> releaseChild(const Object* child, LifecycleKey);
  void becomeRoot(LifecycleKey);
  // The component is this object's from now on, without any lifecycle call.
  Component& placeComponent(std::unique_ptr<Component> c, LifecycleKey);
  std::unique_ptr<Component> releaseComponent(const Component* c, LifecycleKey);
  // Activates or deactivates the components of this object and of its
  // active children.
  void propagateActive(bool nowActive, LifecycleKey);
  void markDestroyedTree(LifecycleKey);
  // onDestroy for every awoken component of the tree.
  void deliverDestroy(LifecycleKey);

 private:
  const Object& root() const;
  Object& root() { return const_cast<Object&>(std::as_const(*this).root()); }
  Component& add(std::unique_ptr<Component> c);

  Engine* engine_;
  std::string name_;
  bool active_ = true;
  bool survivor_ = false;
  bool live_ = false;  // on roots: in the running scene
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace plat
