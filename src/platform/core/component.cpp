/*
 * Carries a component through its lifecycle and passes its routines and delayed calls on to the
 * engine's scheduler. The steps taking a LifecycleKey consult the flags enabled_, awoken_,
 * started_ and enabledCalled_ and then run the matching virtual hook under Engine::guard, so an
 * exception in a hook is logged and the caller carries on. setEnabled shares deliverEnable and
 * deliverDisable with activation, which keeps the two hooks paired whichever way a change arrives.
 * attachTo has to come before the other steps, because engine() is reached through object_.
 */
#include "platform/core/component.h"

#include <optional>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace plat {

Engine& Component::engine() const { return object_->engine(); }

std::string Component::describe() const {
  return (object_ ? object_->path() : std::string("?")) + " (" + type().name + ")";
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed() && object_ && object_->activeInHierarchy() && object_->inScene();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on || destroyed()) return;
  enabled_ = on;
  // Here only the flag changes; a later activate reads enabled_ and delivers onEnable then.
  if (!object_ || !object_->inScene() || !object_->activeInHierarchy() || !awoken_) return;
  if (on) deliverEnable();
  else deliverDisable();
}

void Component::attachTo(Object& owner, LifecycleKey) { object_ = &owner; }

void Component::activate(LifecycleKey) {
  if (!awoken_) {
    // Set before the hook runs, so an awake that throws is not run again on the next activation.
    awoken_ = true;
    engine().guard(this, "awake", [this] { awake(); });
  }
  // awake may have deactivated or destroyed what it belongs to.
  if (enabled_ && object_->activeInHierarchy() && !destroyed()) deliverEnable();
}

void Component::deactivate(LifecycleKey) {
  // onDisable comes first, so routines it starts are stopped along with the rest.
  deliverDisable();
  engine().scheduler().stopAllRoutines(*this);
}

void Component::runStart(LifecycleKey) {
  if (started_ || !isActiveAndEnabled()) return;
  // A start that throws still counts as done: it is not repeated, and updates follow.
  started_ = true;
  engine().guard(this, "start", [this] { start(); });
}

void Component::runUpdate(LifecycleKey) {
  if (!started_ || !isActiveAndEnabled()) return;
  engine().guard(this, "update", [this] { update(); });
}

void Component::runAppFocus(bool focused, LifecycleKey) {
  if (!isActiveAndEnabled()) return;
  engine().guard(this, "onAppFocus", [this, focused] { onAppFocus(focused); });
}

void Component::runDestroy(LifecycleKey) {
  if (awoken_) engine().guard(this, "onDestroy", [this] { onDestroy(); });
}

void Component::deliverEnable() {
  if (enabledCalled_) return;
  // Flipped before the hook, so an onEnable that disables its own component finds an onDisable
  // owed and gets it.
  enabledCalled_ = true;
  engine().guard(this, "onEnable", [this] { onEnable(); });
}

void Component::deliverDisable() {
  if (!enabledCalled_) return;
  enabledCalled_ = false;
  engine().guard(this, "onDisable", [this] { onDisable(); });
}

void Component::startRoutine(std::string_view name, const Arg& arg) {
  const RoutineInfo* info = type().routine(name);
  if (!info) {
    log::error(describe() + ": no routine named " + std::string(name));
    return;
  }
  // Stays empty when making the routine throws, and then nothing is scheduled.
  std::optional<Routine> r;
  engine().guard(this, "starting a routine", [&] { r = info->make(*this, arg); });
  if (r) engine().scheduler().startRoutine(*this, std::string(name), std::move(*r));
}

void Component::startRoutine(Routine routine) { engine().scheduler().startRoutine(*this, {}, std::move(routine)); }
void Component::stopRoutines(std::string_view name) { engine().scheduler().stopRoutines(*this, name); }
void Component::stopAllRoutines() { engine().scheduler().stopAllRoutines(*this); }

void Component::invoke(std::string_view method, double delay) {
  engine().scheduler().callLater(*this, method, delay, 0);
}
void Component::invokeRepeating(std::string_view method, double delay, double interval) {
  // An interval of 0 is what invoke passes for a single call, so zero or less becomes a tiny
  // positive one to keep repeating.
  engine().scheduler().callLater(*this, method, delay, interval > 0 ? interval : 0.0001);
}
void Component::cancelInvoke(std::string_view method) { engine().scheduler().cancelCalls(*this, method); }
bool Component::isInvoking(std::string_view method) const { return engine().scheduler().isCalling(*this, method); }

}  // namespace plat
