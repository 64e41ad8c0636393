#pragma once
// The one scheduler of the frame: routines, resumed once their wait is over,
// and delayed calls of handlers by name. Each belongs to the component that
// started it and is dropped with it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"

namespace plat {

class Component;
class Engine;

class Scheduler {
 public:
  explicit Scheduler(Engine& engine);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine up to its first wait at once; `name` is empty for one
  // started by reference. Refused (one error line) while the owner is inactive.
  void startRoutine(Component& owner, std::string name, Routine routine);
  // The routines the owner started under this name.
  void stopRoutines(const Component& owner, std::string_view name);
  void stopAllRoutines(const Component& owner);

  // Calls the owner's handler after `delay` seconds, then every `interval`
  // seconds when that is above 0.
  void callLater(Component& owner, std::string_view method, double delay, double interval);
  void cancelCalls(const Component& owner, std::string_view method);
  bool isCalling(const Component& owner, std::string_view method) const;

  // One pass of the frame: routines whose wait is over, then calls that are
  // due. What starts meanwhile waits for the next frame.
  void run();
  void clear();

 private:
  struct Scheduled;
  struct RoutineSlot;
  struct DelayedCall;
  void step(RoutineSlot& slot);

  Engine& engine_;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  std::vector<std::unique_ptr<DelayedCall>> delayed_;
};

}  // namespace plat
