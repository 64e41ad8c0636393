#pragma once
// How scene-file values become field values. Codec<T>::decode throws
// ValueError with a message for the error line when the value does not fit.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math.h"
#include "platform/base/value.h"

namespace plat {

class Engine;
class Object;
class Component;

// What a field decoder may ask of the scene being built.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  virtual Engine& engine() = 0;
  // The object at a path ("Canvas/Grid/Item 3") of the scene being built,
  // or nullptr when there is none.
  virtual Object* resolveObject(std::string_view path) = 0;
};

template <class T, class Enable = void>
struct Codec;

// Values that size something (counts, sizes, a camera's extent) are held to
// a range, so a scene cannot ask for billions of particles or a zero-sized
// view; anything outside, NaN included, is refused.
std::string numberText(double v);  // as short as it reads: 0.01, 1e+30
template <class M>
void checkRange(const M& v, const M& lo, const M& hi) {
  if (v >= lo && v <= hi) return;
  auto text = [](const M& n) {
    if constexpr (std::is_integral_v<M>) return std::to_string(n);
    else return numberText(static_cast<double>(n));
  };
  throw ValueError("must be from " + text(lo) + " to " + text(hi) + ", got " + text(v));
}

template <>
struct Codec<bool> {
  static void decode(const Value& v, bool& out, LoadContext&) {
    if (v.kind != Value::Kind::Bool) throw ValueError("expected true or false, got " + v.describe());
    out = v.b;
  }
};

template <>
struct Codec<int> {
  static void decode(const Value& v, int& out, LoadContext&) {
    if (v.kind != Value::Kind::Int) throw ValueError("expected a whole number, got " + v.describe());
    if (v.i < std::numeric_limits<int>::min() || v.i > std::numeric_limits<int>::max())
      throw ValueError("number out of range for a 32-bit integer");
    out = static_cast<int>(v.i);
  }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static void decode(const Value& v, F& out, LoadContext&) {
    if (!v.isNumber()) throw ValueError("expected a number, got " + v.describe());
    out = static_cast<F>(v.number());
  }
};

template <>
struct Codec<std::string> {
  static void decode(const Value& v, std::string& out, LoadContext&) {
    if (v.kind != Value::Kind::String) throw ValueError("expected a text, got " + v.describe());
    out = v.s;
  }
};

void decodeVector(const Value& v, float* out, size_t minCount, size_t maxCount);

template <>
struct Codec<Vec2> {
  static void decode(const Value& v, Vec2& out, LoadContext&) { decodeVector(v, &out.x, 2, 2); }
};
template <>
struct Codec<Vec3> {
  static void decode(const Value& v, Vec3& out, LoadContext&) { decodeVector(v, &out.x, 2, 3); }
};
template <>
struct Codec<Color> {
  // (r, g, b[, a]) from 0 to 1, or "#rrggbb" / "#rrggbbaa".
  static void decode(const Value& v, Color& out, LoadContext&);
};

template <class T>
struct Codec<std::vector<T>> {
  static void decode(const Value& v, std::vector<T>& out, LoadContext& ctx) {
    if (v.kind != Value::Kind::Array) throw ValueError("expected a list [...], got " + v.describe());
    std::vector<T> result(v.items.size());
    for (size_t i = 0; i < v.items.size(); ++i) {
      try {
        Codec<T>::decode(v.items[i], result[i], ctx);
      } catch (const ValueError& e) {
        throw ValueError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(result);
  }
};

// node("path"), or null for no object.
Object* decodeObjectPath(const Value& v, LoadContext& ctx);

template <>
struct Codec<Ref<Object>> {
  static void decode(const Value& v, Ref<Object>& out, LoadContext& ctx);
};

// A component reference: comp("path", "Type"), or node("path") for the first
// component of the field's type on that object, or null (nullptr). `fits`
// tells whether a component is usable as the field's type, named `fieldType`.
Component* decodeComponentRef(const Value& v, LoadContext& ctx, const std::string& fieldType,
                              bool (*fits)(Component&));

template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static void decode(const Value& v, Ref<C>& out, LoadContext& ctx) {
    Component* c = decodeComponentRef(v, ctx, C::staticType().name,
                                      [](Component& x) { return dynamic_cast<C*>(&x) != nullptr; });
    out = dynamic_cast<C*>(c);
  }
};

// Plain records describe their fields once:
//   template <> struct RecordDescription<Sound> {
//     template <class B> static void describe(B& b) { b.field("name", &Sound::name); ... }
//   };
template <class R>
struct RecordDescription;

template <class R>
class ValueRecordReader {
 public:
  ValueRecordReader(R& out, const std::string& key, const Value& v, LoadContext& ctx)
      : out_(out), key_(key), v_(v), ctx_(ctx) {}
  template <class M>
  ValueRecordReader& field(const char* name, M R::*member) {
    if (key_ == name) {
      found_ = true;
      Codec<M>::decode(v_, out_.*member, ctx_);
    }
    return *this;
  }
  template <class M>
  ValueRecordReader& field(const char* name, M R::*member, std::type_identity_t<M> lo, std::type_identity_t<M> hi) {
    field(name, member);
    if (key_ == name) checkRange<M>(out_.*member, lo, hi);
    return *this;
  }
  bool found() const { return found_; }

 private:
  R& out_;
  const std::string& key_;
  const Value& v_;
  LoadContext& ctx_;
  bool found_ = false;
};

template <class R>
struct Codec<R, std::void_t<decltype(sizeof(RecordDescription<R>))>> {
  static void decode(const Value& v, R& out, LoadContext& ctx) {
    if (v.kind != Value::Kind::Record) throw ValueError("expected a record {...}, got " + v.describe());
    R result{};
    for (const auto& [key, val] : v.fields) {
      ValueRecordReader<R> reader(result, key, val, ctx);
      try {
        RecordDescription<R>::describe(reader);
      } catch (const ValueError& e) {
        throw ValueError(key + ": " + e.what());
      }
      if (!reader.found()) throw ValueError("unknown field " + key);
    }
    out = std::move(result);
  }
};

// Enumerations list their names once:
//   template <> struct EnumNames<Account> { static constexpr const char* names[] = {"None", "Test"}; };
template <class E>
struct EnumNames;

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void decode(const Value& v, E& out, LoadContext&) {
    if (v.kind != Value::Kind::String) throw ValueError("expected the name of a choice, got " + v.describe());
    int i = 0;
    for (const char* n : EnumNames<E>::names) {
      if (v.s == n) {
        out = static_cast<E>(i);
        return;
      }
      ++i;
    }
    throw ValueError("unknown choice \"" + v.s + "\"");
  }
};

}  // namespace plat
