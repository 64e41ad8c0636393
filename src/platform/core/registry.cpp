/*
 * Holds the table of component types by name and the lookups behind type descriptions. Types add
 * themselves through registry::add, and scene building later finds them by name to create
 * components and set their fields. The argument helpers check a handler's or routine's argument
 * before its value is unpacked.
 */
#include "platform/core/registry.h"

#include <map>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace plat {

namespace {
// A function-local static is built on first use, so types registering during static initialization
// find it ready whichever source file runs first.
std::map<std::string, const TypeInfo*, std::less<>>& types() {
  static std::map<std::string, const TypeInfo*, std::less<>> t;
  return t;
}
// With equal names the earliest entry wins.
template <class V>
const V* byName(const std::vector<V>& list, std::string_view n) {
  for (const auto& v : list)
    if (v.name == n) return &v;
  return nullptr;
}
}  // namespace

namespace detail {
std::string sceneName(const char* member) {
  std::string n = member;
  // Strips a single underscore: "count_" becomes "count", while a lone "_" stays.
  if (n.size() > 1 && n.back() == '_') n.pop_back();
  return n;
}
Object* ArgTraits<Object*>::get(const Arg& a) { return std::get<Ref<Object>>(a).get(); }
}  // namespace detail

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "a whole number";
    case ArgKind::Bool: return "true/false";
    case ArgKind::Float: return "a number";
    case ArgKind::Text: return "a text";
    case ArgKind::Object: return "an object";
  }
  return "?";
}

ArgKind argKindOf(const Arg& a) {
  // The case numbers are positions in the Arg variant, so reordering its alternatives means
  // changing them here.
  switch (a.index()) {
    case 1: return ArgKind::Int;
    case 2: return ArgKind::Bool;
    case 3: return ArgKind::Float;
    case 4: return ArgKind::Text;
    case 5: return ArgKind::Object;
    default: return ArgKind::None;
  }
}

void checkArg(const std::string& what, ArgKind param, const Arg& arg) {
  const ArgKind got = argKindOf(arg);
  // A whole number passes for a Float parameter because ArgTraits<float>::get converts it; a float
  // for an Int is refused.
  if (got == param || (param == ArgKind::Float && got == ArgKind::Int)) return;
  throw std::invalid_argument(what + " takes " + argKindName(param) + ", was given " + argKindName(got));
}

const FieldInfo* TypeInfo::field(std::string_view n) const { return byName(fields, n); }
const MethodInfo* TypeInfo::method(std::string_view n) const { return byName(methods, n); }
const RoutineInfo* TypeInfo::routine(std::string_view n) const { return byName(routines, n); }

namespace registry {
// Stores the address, so the description must outlive the table's use; a repeated name replaces
// the earlier entry.
void add(const TypeInfo& info) { types()[info.name] = &info; }
const TypeInfo* find(std::string_view name) {
  auto it = types().find(name);
  return it == types().end() ? nullptr : it->second;
}
std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& [n, t] : types()) out.push_back(n);
  return out;
}
}  // namespace registry

}  // namespace plat
