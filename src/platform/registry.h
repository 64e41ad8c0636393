/*
 * Turns member pointers of component classes into tables of callable entries looked up by name.
 * TypeBuilder wraps each member pointer in a lambda that takes a plain Component&, and TypeInfo
 * stores those lambdas beside their names. PLAT_REGISTER builds one TypeInfo per class inside a
 * function-local static, so a base's staticType() is ready whenever a derived description asks for
 * it, whatever the order of start-up. A file-level bool then forces that call and hands the
 * description to the registry.
 */
#pragma once
// Component types describe their fields, handlers and routines once. The same
// description serves scene files, control wiring, delayed calls by name and
// routines started by name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/codec.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace plat {

class Component;
class Object;

// The one argument a handler may take.
using Arg = std::variant<std::monostate, int, bool, float, std::string, Ref<Object>>;
// Listed in the order of Arg's alternatives; a new kind needs an alternative there and an
// ArgTraits below.
enum class ArgKind { None, Int, Bool, Float, Text, Object };
const char* argKindName(ArgKind k);
ArgKind argKindOf(const Arg& a);

// The setter casts the component to the described class without a check, so pass it only an
// instance of that class or of one derived from it.
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Value&, LoadContext&)> set;
};

// A handler whose param is None ignores whatever argument it is given.
struct MethodInfo {
  std::string name;
  ArgKind param = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;
};

// Calling make runs the member function and hands its Routine to the caller; nothing here keeps or
// advances it.
struct RoutineInfo {
  std::string name;
  ArgKind param = ArgKind::None;
  std::function<Routine(Component&, const Arg&)> make;
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<RoutineInfo> routines;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;
  const RoutineInfo* routine(std::string_view n) const;
};

namespace registry {
void add(const TypeInfo& info);
const TypeInfo* find(std::string_view name);
std::vector<std::string> names();
}  // namespace registry

namespace detail {
// Left undefined on purpose: a handler with a parameter type not specialised below fails to
// compile.
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int get(const Arg& a) { return std::get<int>(a); }
};
template <>
struct ArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool get(const Arg& a) { return std::get<bool>(a); }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float get(const Arg& a) {
    // An int is accepted for a float handler, so an Arg holding 3 arrives as 3.0f; there is no
    // such widening the other way.
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return std::get<float>(a);
  }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::Text;
  // Returns a reference into the Arg, so a routine taking const std::string& must not use it after
  // that Arg is gone.
  static const std::string& get(const Arg& a) { return std::get<std::string>(a); }
};
template <>
struct ArgTraits<Object*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static Object* get(const Arg& a);
};
// Lets a const std::string& parameter find the std::string traits.
template <class A>
using Plain = std::remove_cvref_t<A>;
}  // namespace detail

// Throws std::invalid_argument when the argument does not fit the handler.
void checkArg(const std::string& what, ArgKind param, const Arg& arg);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Decodes straight into the member, with no range check.
  template <class M>
  TypeBuilder& field(const char* name, M T::*member) {
    info_.fields.push_back({name, [member](Component& c, const Value& v, LoadContext& ctx) {
                              Codec<M>::decode(v, static_cast<T&>(c).*member, ctx);
                            }});
    return *this;
  }
  // A field held to lo..hi (see checkRange); the scene is refused otherwise.
  template <class M>
  TypeBuilder& field(const char* name, M T::*member, std::type_identity_t<M> lo, std::type_identity_t<M> hi) {
    // Decodes into a temporary, so the member is assigned only after the range check has returned.
    // The bounds take no part in deducing M, so a float member accepts plain 0 and 1 as limits.
    info_.fields.push_back({name, [member, lo, hi](Component& c, const Value& v, LoadContext& ctx) {
                              M value{};
                              Codec<M>::decode(v, value, ctx);
                              checkRange<M>(value, lo, hi);
                              static_cast<T&>(c).*member = value;
                            }});
    return *this;
  }

  TypeBuilder& method(const char* name, void (T::*fn)()) {
    info_.methods.push_back({name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& method(const char* name, void (T::*fn)(A)) {
    using P = detail::Plain<A>;
    // An owned copy for the lambda, which outlives this call and names the handler in checkArg's
    // error.
    std::string n = name;
    info_.methods.push_back({name, detail::ArgTraits<P>::kind, [fn, n](Component& c, const Arg& a) {
                               // Must come before get, so that a mismatch is reported under the
                               // handler's name instead of as a bare std::bad_variant_access.
                               checkArg(n, detail::ArgTraits<P>::kind, a);
                               (static_cast<T&>(c).*fn)(detail::ArgTraits<P>::get(a));
                             }});
    return *this;
  }

  TypeBuilder& routine(const char* name, Routine (T::*fn)()) {
    info_.routines.push_back({name, ArgKind::None, [fn](Component& c, const Arg&) { return (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& routine(const char* name, Routine (T::*fn)(A)) {
    using P = detail::Plain<A>;
    std::string n = name;
    info_.routines.push_back({name, detail::ArgTraits<P>::kind, [fn, n](Component& c, const Arg& a) {
                                checkArg(n, detail::ArgTraits<P>::kind, a);
                                return (static_cast<T&>(c).*fn)(detail::ArgTraits<P>::get(a));
                              }});
    return *this;
  }

  // Takes over the fields, handlers and routines of a base component type.
  TypeBuilder& inherit(const TypeInfo& base) {
    // The copied lambdas cast to the base class, so T must derive from it. Entries are appended
    // after those already described, duplicates included; name and create stay T's own.
    info_.fields.insert(info_.fields.end(), base.fields.begin(), base.fields.end());
    info_.methods.insert(info_.methods.end(), base.methods.begin(), base.methods.end());
    info_.routines.insert(info_.routines.end(), base.routines.begin(), base.routines.end());
    return *this;
  }

 private:
  // Not owned: the TypeInfo must outlive the builder.
  TypeInfo& info_;
};

}  // namespace plat

// Inside a component class: declares its type description.
#define PLAT_COMPONENT(T)                                                  \
 public:                                                                   \
  static const ::plat::TypeInfo& staticType();                             \
  const ::plat::TypeInfo& type() const override { return staticType(); }   \
                                                                           \
 private:

// In the component's .cpp file: defines the description, registered at start-up.
#define PLAT_REGISTER(T, builder)                                           \
  static void plat_describe_##T(::plat::TypeBuilder<T>& builder);           \
  const ::plat::TypeInfo& T::staticType() {                                 \
    static const ::plat::TypeInfo info = [] {                               \
      ::plat::TypeInfo i;                                                   \
      i.name = #T;                                                          \
      i.create = [] { return std::unique_ptr<::plat::Component>(new T()); }; \
      ::plat::TypeBuilder<T> b(i);                                          \
      plat_describe_##T(b);                                                 \
      return i;                                                             \
    }();                                                                    \
    return info;                                                            \
  }                                                                         \
  [[maybe_unused]] static const bool plat_registered_##T =                  \
      (::plat::registry::add(T::staticType()), true);                       \
  static void plat_describe_##T([[maybe_unused]] ::plat::TypeBuilder<T>& builder)
