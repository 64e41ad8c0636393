#pragma once
// Control wiring: a list of handler calls set in the scene file, plus
// handlers added in code. In a scene file:
//   onClick = [call("Controller", "GameplayController.MainBtnClicked", 1)]
// A call without its own argument receives the control's value (a slider's).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/value_codec.h"

namespace plat {

struct EventCall {
  Ref<Component> target;
  const MethodInfo* method = nullptr;
  Arg arg;
  bool fixedArg = false;
};

class Event {
 public:
  void addListener(std::function<void(const Arg&)> listener) { listeners_.push_back(std::move(listener)); }
  void clearListeners() { listeners_.clear(); }
  // Runs every call; an exception in one is logged and the rest still run.
  void invoke(const Arg& value = {}) const;
  bool empty() const { return calls.empty() && listeners_.empty(); }

  std::vector<EventCall> calls;

 private:
  std::vector<std::function<void(const Arg&)>> listeners_;
};

template <>
struct Codec<Event> {
  static void decode(const Value& v, Event& out, LoadContext& ctx);
};

}  // namespace plat
