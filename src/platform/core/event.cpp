/*
 * Turns the call(...) lists of a scene file into handler calls and runs them when a control fires.
 * Decoding resolves path, component type and method name once, so invoke only has to check that
 * the target still lives and choose the argument. Wired calls run first, in list order, then the
 * listeners added in code.
 */
#include "platform/core/event.h"

#include "platform/core/engine.h"

namespace plat {

void Event::invoke(const Arg& value) const {
  // Copies, both taken first: a handler may rewire the control it was called
  // from, and this press still reaches what was wired when it began.
  const auto callsNow = calls;
  const auto listeners = listeners_;
  for (const EventCall& c : callsNow) {
    // Looked up at its turn, so a target destroyed by an earlier call in the same press is logged
    // and skipped.
    Component* target = c.target.tryGet();
    if (!target) {
      log::error("A control calls " + (c.method ? c.method->name : std::string("?")) +
                 " on an object that has been destroyed");
      continue;
    }
    // A call wired with 1 gets 1 whatever the control reports; one without an argument gets the
    // control's value.
    const Arg& a = c.fixedArg ? c.arg : value;
    target->engine().guard(target, "handler ", c.method->name, [&] { c.method->call(*target, a); });
  }
  // Listeners belong to no component, so they are caught here instead of through Engine::guard.
  for (const auto& l : listeners) {
    try {
      l(value);
    } catch (const std::exception& e) {
      log::error(std::string("Exception in a control handler: ") + e.what());
    }
  }
}

namespace {
// Converts a scene value to a handler argument; a call other than node(...) falls through to the
// error.
Arg argFrom(const Value& v, LoadContext& ctx) {
  switch (v.kind) {
    case Value::Kind::Int: {
      int i = 0;
      Codec<int>::decode(v, i, ctx);  // out of range is refused, not wrapped
      return i;
    }
    case Value::Kind::Bool: return v.b;
    case Value::Kind::Float: return static_cast<float>(v.f);
    case Value::Kind::String: return v.s;
    case Value::Kind::Call:
      if (v.isCall("node")) return Ref<Object>(decodeObjectPath(v, ctx));
      [[fallthrough]];
    default: throw ValueError("a handler argument is a number, true/false, a text or node(...), got " + v.describe());
  }
}
}  // namespace

void Codec<Event>::decode(const Value& v, Event& out, LoadContext& ctx) {
  if (v.kind != Value::Kind::Array) throw ValueError("expected a list of call(...), got " + v.describe());
  // Filled aside and moved into out at the end, so an error in any entry leaves the event's
  // earlier calls as they were.
  std::vector<EventCall> calls;
  for (const Value& item : v.items) {
    if (!item.isCall("call") || item.items.size() < 2 || item.items.size() > 3 ||
        item.items[0].kind != Value::Kind::String || item.items[1].kind != Value::Kind::String)
      throw ValueError("expected call(\"path\", \"Type.Method\"[, argument]), got " + item.describe());
    const std::string& path = item.items[0].s;
    const std::string& target = item.items[1].s;
    // Splits at the first dot: "GameplayController.MainBtnClicked" gives the type
    // GameplayController and the method MainBtnClicked.
    const size_t dot = target.find('.');
    if (dot == std::string::npos) throw ValueError("expected \"Type.Method\", got \"" + target + "\"");
    const std::string typeName = target.substr(0, dot), methodName = target.substr(dot + 1);
    Object* obj = ctx.resolveObject(path);
    if (!obj) throw ValueError("no object at \"" + path + "\"");
    Component* comp = nullptr;
    // With several components of the same type on the object, the first one is wired.
    for (const auto& c : obj->components())
      if (c->type().name == typeName) {
        comp = c.get();
        break;
      }
    if (!comp) throw ValueError("\"" + path + "\" has no " + typeName);
    const MethodInfo* m = comp->type().method(methodName);
    if (!m) throw ValueError(typeName + " has no handler " + methodName);
    EventCall call{comp, m, {}, item.items.size() == 3};
    if (call.fixedArg) {
      call.arg = argFrom(item.items[2], ctx);
      try {
        // Checked at load time, so an argument that does not suit the handler is reported with the
        // scene rather than at the first press.
        checkArg(methodName, m->param, call.arg);
      } catch (const std::invalid_argument& e) {
        throw ValueError(e.what());
      }
    }
    calls.push_back(std::move(call));
  }
  out.calls = std::move(calls);
}

}  // namespace plat
