#pragma once
// Component types describe their fields, handlers and routines once. The same
// description serves scene files, control wiring, delayed calls by name and
// routines started by name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/handle.h"
#include "platform/core/routine.h"
#include "platform/core/value_codec.h"

namespace plat {

class Component;
class Object;

// The one argument a handler may take.
using Arg = std::variant<std::monostate, int, bool, float, std::string, Ref<Object>>;
enum class ArgKind { None, Int, Bool, Float, Text, Object };
const char* argKindName(ArgKind k);
ArgKind argKindOf(const Arg& a);

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Value&, LoadContext&)> set;
};

struct MethodInfo {
  std::string name;
  ArgKind param = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;
};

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
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return std::get<float>(a);
  }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::Text;
  static const std::string& get(const Arg& a) { return std::get<std::string>(a); }
};
template <>
struct ArgTraits<Object*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static Object* get(const Arg& a);
};
template <class A>
using Plain = std::remove_cvref_t<A>;
}  // namespace detail

// Throws std::invalid_argument when the argument does not fit the handler.
void checkArg(const std::string& what, ArgKind param, const Arg& arg);

namespace detail {
struct Fields;
// "interactable_" is written "interactable" in scenes; other names as they stand.
std::string sceneName(const char* member);
}  // namespace detail

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  TypeBuilder& method(const char* name, void (T::*fn)()) {
    info_.methods.push_back({name, ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class A>
  TypeBuilder& method(const char* name, void (T::*fn)(A)) {
    using P = detail::Plain<A>;
    std::string n = name;
    info_.methods.push_back({name, detail::ArgTraits<P>::kind, [fn, n](Component& c, const Arg& a) {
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
    info_.fields.insert(info_.fields.end(), base.fields.begin(), base.fields.end());
    info_.methods.insert(info_.methods.end(), base.methods.begin(), base.methods.end());
    info_.routines.insert(info_.routines.end(), base.routines.begin(), base.routines.end());
    return *this;
  }

 private:
  // Fields come only from their declarations in the class body (PLAT_FIELD).
  friend struct detail::Fields;
  // A field of T or of a base of T, under its scene name.
  template <class M, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& field(const char* name, M C::*member) {
    info_.fields.push_back({name, [member](Component& c, const Value& v, LoadContext& ctx) {
                              Codec<M>::decode(v, static_cast<T&>(c).*member, ctx);
                            }});
    return *this;
  }
  // A field held to lo..hi (see checkRange); the scene is refused otherwise.
  template <class M, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& field(const char* name, M C::*member, std::type_identity_t<M> lo, std::type_identity_t<M> hi) {
    info_.fields.push_back({name, [member, lo, hi](Component& c, const Value& v, LoadContext& ctx) {
                              M value{};
                              Codec<M>::decode(v, value, ctx);
                              checkRange<M>(value, lo, hi);
                              static_cast<T&>(c).*member = value;
                            }});
    return *this;
  }

  TypeInfo& info_;
};

namespace detail {
struct Fields {
  template <class B, class M, class C>
  static void add(B& b, const char* member, M C::*m) {
    b.field(sceneName(member).c_str(), m);
  }
  template <class B, class M, class C>
  static void add(B& b, const char* member, M C::*m, std::type_identity_t<M> lo, std::type_identity_t<M> hi) {
    b.field(sceneName(member).c_str(), m, lo, hi);
  }
};
}  // namespace detail

}  // namespace plat

namespace plat::detail {
// Fields, handlers and routines declared in a class body are numbered in
// order: each declaration adds an overload of plat_last taking Slot<its number>,
// and overload resolution on Slot<kMaxSlots> finds the highest so far.
inline constexpr int kMaxSlots = 200;
template <int N>
struct Slot : Slot<N - 1> {};
template <>
struct Slot<0> {};

// Hands the declarations of T (after those of its field base) to a builder.
template <class T>
struct Describe {
  template <class B>
  static void run(B& b) {
    using Base = typename T::PlatFieldBase;
    if constexpr (!std::is_void_v<Base>) Describe<Base>::run(b);
    constexpr int count = decltype(T::plat_last(Slot<kMaxSlots>{}))::value;
    static_assert(count < kMaxSlots, "raise kMaxSlots");
    if constexpr (count > 0)
      [&]<int... I>(std::integer_sequence<int, I...>) {
        (T::plat_slot(std::integral_constant<int, I + 1>{}, b), ...);
      }(std::make_integer_sequence<int, count>{});
  }
};
}  // namespace plat::detail

#define PLAT_PICK_2_(a, b, name, ...) name

// Starts the numbering of a class's declarations; Base is the class whose
// declarations come first, void for none.
#define PLAT_SLOTS_BEGIN_(T, Base)                                                   \
 public:                                                                            \
  using PlatSelf = T;                                                               \
  using PlatFieldBase = Base;                                                       \
                                                                                    \
 private:                                                                           \
  template <class>                                                                  \
  friend struct ::plat::detail::Describe;                                           \
  static ::std::integral_constant<int, 0> plat_last(::plat::detail::Slot<0>);

#define PLAT_COMPONENT_1_(T) PLAT_COMPONENT_2_(T, void)
#define PLAT_COMPONENT_2_(T, Base)                                        \
  PLAT_SLOTS_BEGIN_(T, Base)                                              \
                                                                          \
 public:                                                                  \
  static const ::plat::TypeInfo& staticType();                            \
  const ::plat::TypeInfo& type() const override { return staticType(); } \
                                                                          \
 private:

// Inside a component class: declares its type description. PLAT_COMPONENT(T)
// or PLAT_COMPONENT(T, Base) when Base declares fields of its own (see
// PLAT_FIELDS). Leaves the class body private.
#define PLAT_COMPONENT(...) PLAT_PICK_2_(__VA_ARGS__, PLAT_COMPONENT_2_, PLAT_COMPONENT_1_, )(__VA_ARGS__)

// Inside a base class (not a component type of its own) whose fields its
// component types share: PLAT_FIELDS(T) or PLAT_FIELDS(T, Base).
#define PLAT_FIELDS_1_(T) PLAT_SLOTS_BEGIN_(T, void)
#define PLAT_FIELDS(...) PLAT_PICK_2_(__VA_ARGS__, PLAT_SLOTS_BEGIN_, PLAT_FIELDS_1_, )(__VA_ARGS__)

// One numbered declaration: `what` runs with the builder `b` when the type is described.
#define PLAT_SLOT_(name, what)                                                                                  \
  static constexpr int platId##name =                                                                         \
      decltype(plat_last(::plat::detail::Slot<::plat::detail::kMaxSlots>{}))::value + 1;                        \
  static ::std::integral_constant<int, platId##name> plat_last(::plat::detail::Slot<platId##name>);         \
  template <class PlatBuilder>                                                                                  \
  static void plat_slot(::std::integral_constant<int, platId##name>, [[maybe_unused]] PlatBuilder& b) { what; }

// A field set from scene files under the member's name (a trailing "_" left
// out), public or not:   PLAT_FIELD(int, fontSize_) = 36;
// A type with a comma in it needs an alias first.
#define PLAT_FIELD(Type, name)                                                                      \
  PLAT_SLOT_(name, ::plat::detail::Fields::add(b, #name, &PlatSelf::name)) \
  Type name

// A field that sizes something, held to lo..hi (see checkRange):
//   PLAT_FIELD_IN(int, count_, 0, kMaxParticles) = 20;
#define PLAT_FIELD_IN(Type, name, lo, hi)                                                        \
  PLAT_SLOT_(name, ::plat::detail::Fields::add(b, #name, &PlatSelf::name, lo, hi)) \
  Type name

// A handler controls and delayed calls reach by name, taking nothing or one
// argument:   PLAT_HANDLER(MainBtnClicked)(int ind);
#define PLAT_HANDLER(name)                                   \
  PLAT_SLOT_(name, b.method(#name, &PlatSelf::name)) \
  void name

// A routine started by name:   PLAT_ROUTINE(blink)(int times);
#define PLAT_ROUTINE(name)                                    \
  PLAT_SLOT_(name, b.routine(#name, &PlatSelf::name)) \
  ::plat::Routine name

#define PLAT_DEFINE_TYPE_(T, extra)                                         \
  const ::plat::TypeInfo& T::staticType() {                                 \
    static const ::plat::TypeInfo info = [] {                               \
      ::plat::TypeInfo i;                                                   \
      i.name = #T;                                                          \
      i.create = [] { return std::unique_ptr<::plat::Component>(new T()); }; \
      ::plat::TypeBuilder<T> b(i);                                          \
      ::plat::detail::Describe<T>::run(b);                                  \
      extra;                                                                \
      return i;                                                             \
    }();                                                                    \
    return info;                                                            \
  }                                                                         \
  [[maybe_unused]] static const bool plat_registered_##T = (::plat::registry::add(T::staticType()), true)

#define PLAT_REGISTER_1_(T) PLAT_DEFINE_TYPE_(T, (void)b)
#define PLAT_REGISTER_2_(T, builder)                               \
  static void plat_describe_##T(::plat::TypeBuilder<T>& builder); \
  PLAT_DEFINE_TYPE_(T, plat_describe_##T(b));                      \
  static void plat_describe_##T([[maybe_unused]] ::plat::TypeBuilder<T>& builder)

// In the component's .cpp file: defines the description, registered at
// start-up.   PLAT_REGISTER(T);
// PLAT_REGISTER(T, b) { ... } adds what the class body cannot say, such as a
// handler whose scene name differs from its member's.
#define PLAT_REGISTER(...) PLAT_PICK_2_(__VA_ARGS__, PLAT_REGISTER_2_, PLAT_REGISTER_1_, )(__VA_ARGS__)
