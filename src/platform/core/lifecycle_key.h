#pragma once
// Proof of being the object tree: the engine, or an object passing a change
// on to its components and children. The lifecycle steps of components and
// the tree edits of objects take one; game code cannot make one, so it
// reaches the lifecycle only through setActive, setEnabled, addComponent,
// setParent and destroy.
namespace plat {

class Engine;
class Object;

class LifecycleKey {
  friend class Engine;
  friend class Object;
  LifecycleKey() = default;
};

}  // namespace plat
