/*
 * Keeps routines and delayed calls in two lists and advances both once per frame in run(). Ending
 * an entry only sets its `over` flag; runScheduled erases flagged entries after its pass, so
 * stopping or cancelling from inside a running handler is possible. Each entry holds a weak token
 * of its owner, which tells whether the owner pointer may still be used.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace plat {

namespace {
// Waits end in the first frame whose clock reaches them; the slack absorbs
// the rounding of adding up fixed steps.
constexpr double kTimeSlack = 1e-6;
}  // namespace

// Routines and delayed calls end with their owner; once over, they are
// dropped at the end of the pass over them.
struct Scheduler::Scheduled {
  Component* owner;
  // Must be tested before owner is dereferenced: once it has expired, owner dangles.
  std::weak_ptr<Liveness> token;
  bool over = false;
};

struct Scheduler::RoutineSlot : Scheduled {
  std::string name;  // empty when started by reference
  Routine routine;
  double resumeAt = 0;
  uint64_t notBefore = 0;
};

struct Scheduler::DelayedCall : Scheduled {
  const MethodInfo* method;
  double due = 0;
  double interval = 0;  // 0: once
};

namespace {
// One pass over the routines or delayed calls that were there when it began
// (those added meanwhile wait for the next frame).
template <class P, class F>
void runScheduled(std::vector<std::unique_ptr<P>>& list, F&& run) {
  // The count is fixed up front and the loop goes by index, because run may append and reallocate
  // the list. The reference p stays valid, as each entry has its own heap allocation.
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

Scheduler::Scheduler(Engine& engine) : engine_(engine) {}
// Defined here, where the slot types are complete, as the unique_ptr members need for deletion.
Scheduler::~Scheduler() = default;

void Scheduler::clear() {
  routines_.clear();
  delayed_.clear();
}

void Scheduler::startRoutine(Component& owner, std::string name, Routine r) {
  if (!r.valid()) return;
  if (!owner.object().activeInHierarchy() || owner.destroyed()) {
    log::error("Routine " + (name.empty() ? std::string("(unnamed)") : name) + " of " + owner.describe() +
               " not started: the object is inactive");
    return;
  }
  auto slot = std::make_unique<RoutineSlot>(RoutineSlot{{&owner, owner.token()}, std::move(name), std::move(r)});
  RoutineSlot& ref = *slot;
  routines_.push_back(std::move(slot));
  step(ref);
}

void Scheduler::step(RoutineSlot& slot) {
  // Cleared only after the routine's step returns, so a routine whose step throws inside guard is
  // ended rather than resumed.
  bool failed = true;
  engine_.guard(slot.owner, slot.name.empty() ? "a routine" : "routine ", slot.name, [&] {
    const double w = slot.routine.step();
    failed = false;
    if (slot.routine.done()) {
      slot.over = true;
    } else {
      // At time 2.0 in frame 120, a wait of 0.5 gives resumeAt 2.5 and notBefore 121. The frame
      // limit keeps a zero wait from resuming within the same frame.
      slot.resumeAt = engine_.time() + w;
      slot.notBefore = engine_.frameCount() + 1;
    }
  });
  if (failed) slot.over = true;
}

void Scheduler::stopRoutines(const Component& owner, std::string_view name) {
  for (auto& s : routines_)
    if (s->owner == &owner && !s->name.empty() && s->name == name && !s->token.expired()) s->over = true;
}

void Scheduler::stopAllRoutines(const Component& owner) {
  for (auto& s : routines_)
    if (s->owner == &owner && !s->token.expired()) s->over = true;
}

void Scheduler::callLater(Component& owner, std::string_view method, double delay, double interval) {
  // The name is resolved now, so an unknown method is reported here and nothing is queued.
  const MethodInfo* m = owner.type().method(method);
  if (!m) {
    log::error(owner.describe() + ": no method named " + std::string(method) + " to call later");
    return;
  }
  delayed_.push_back(std::make_unique<DelayedCall>(
      DelayedCall{{&owner, owner.token()}, m, engine_.time() + std::max(0.0, delay), interval}));
}

void Scheduler::cancelCalls(const Component& owner, std::string_view method) {
  for (auto& d : delayed_)
    if (d->owner == &owner && d->method->name == method) d->over = true;
}

bool Scheduler::isCalling(const Component& owner, std::string_view method) const {
  // A one-time call is flagged over before it runs, so its own handler already sees false here.
  for (const auto& d : delayed_)
    if (d->owner == &owner && d->method->name == method && !d->over && !d->token.expired()) return true;
  return false;
}

void Scheduler::run() {
  const double now = engine_.time();
  const uint64_t frame = engine_.frameCount();
  runScheduled(routines_, [&](RoutineSlot& s) {
    if (frame >= s.notBefore && now + kTimeSlack >= s.resumeAt) step(s);
  });
  // A call queued by a routine in the pass above is already in this list, so it is considered in
  // the same frame.
  runScheduled(delayed_, [&](DelayedCall& d) {
    if (now + kTimeSlack < d.due) return;
    // With due 1.0 and interval 0.5, a pass at 1.0 sets 1.5. After a stall until 3.0 it sets
    // 3.000002 instead: missed repeats are not made up one by one. This happens before the call,
    // so a handler can still cancel its own repetition.
    if (d.interval > 0) d.due = std::max(d.due + d.interval, now + kTimeSlack * 2);
    else d.over = true;
    Component* owner = d.owner;
    const MethodInfo* m = d.method;
    engine_.guard(owner, "delayed call ", m->name, [&] { m->call(*owner, Arg{}); });
  });
}

}  // namespace plat
