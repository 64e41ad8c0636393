#pragma once
// Base of every component. The engine calls, in this order: awake (when its
// object is first active in the hierarchy), onEnable (and again on every
// re-activation), start (before its first update), update (every frame),
// onDisable (on every deactivation), onAppFocus, onDestroy.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/handle.h"
#include "platform/core/lifecycle_key.h"
#include "platform/core/registry.h"
#include "platform/core/routine.h"

namespace plat {

class Engine;
class Object;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  virtual const TypeInfo& type() const = 0;

  Object& object() const { return *object_; }
  Engine& engine() const;
  // "Canvas/Panel/Play (Button)", for log lines.
  std::string describe() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;

  // Routines started by name can be stopped by name; by reference they run
  // to their end. Either ends when the object is deactivated.
  void startRoutine(std::string_view name, const Arg& arg = {});
  void startRoutine(Routine routine);
  void stopRoutines(std::string_view name);
  void stopAllRoutines();

  // Calls the handler with this name after a delay, once or repeatedly.
  void invoke(std::string_view method, double delay);
  void invokeRepeating(std::string_view method, double delay, double interval);
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;

  // Lifecycle steps, taken by the object tree (see LifecycleKey). Each keeps
  // its own promise: awake once, start once before the first update, every
  // onEnable answered by one onDisable, onDestroy only after awake.
  void attachTo(Object& owner, LifecycleKey);
  // awake once, then onEnable when enabled and still active.
  void activate(LifecycleKey);
  // onDisable when one is owed; routines end with it.
  void deactivate(LifecycleKey);
  void runStart(LifecycleKey);
  void runUpdate(LifecycleKey);
  void runAppFocus(bool focused, LifecycleKey);
  // Counts as destroyed from now on; freed at the end of the frame.
  void retire(LifecycleKey) { markDestroyed(); }
  void runDestroy(LifecycleKey);

 protected:
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void onDisable() {}
  virtual void onAppFocus(bool /*focused*/) {}
  virtual void onDestroy() {}

 private:
  void deliverEnable();
  void deliverDisable();

  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable delivered, onDisable still owed
};

}  // namespace plat
