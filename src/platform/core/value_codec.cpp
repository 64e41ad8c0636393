/*
 * Decodes the scene values that need more than a simple kind check: vectors, colours, and
 * references to objects and components. Each decoder checks the value's shape first and throws
 * ValueError, quoting what it got, when it does not fit. References are looked up through the
 * LoadContext, so a path is resolved against the scene being built, and null is accepted as "no
 * target" while a path that leads nowhere is an error.
 */
#include "platform/core/value_codec.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace plat {

std::string numberText(double v) {
  char buf[32];
  // %g keeps six significant digits, so even the longest result, such as -1.23457e-308, fits the
  // buffer.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

void decodeVector(const Value& v, float* out, size_t minCount, size_t maxCount) {
  if (v.kind != Value::Kind::Vector || v.vec.size() < minCount || v.vec.size() > maxCount)
    throw ValueError("expected a vector of " + std::to_string(minCount) +
                     (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers, got " +
                     v.describe());
  // Writes only the numbers given: a Vec3 decoded from two numbers keeps the z it had. `out` needs
  // room for maxCount floats.
  for (size_t i = 0; i < v.vec.size(); ++i) out[i] = static_cast<float>(v.vec[i]);
}

void Codec<Color>::decode(const Value& v, Color& out, LoadContext&) {
  if (v.kind == Value::Kind::String && (v.s.size() == 7 || v.s.size() == 9) && v.s[0] == '#') {
    auto hex = [&](size_t at) {
      char buf[3] = {v.s[at], v.s[at + 1], 0};
      char* end = nullptr;
      long n = std::strtol(buf, &end, 16);
      // strtol stops at the first character that is no hex digit, so "1z" leaves end short of the
      // second character and is refused.
      if (end != buf + 2) throw ValueError("bad colour " + v.s);
      return static_cast<float>(n) / 255.0f;
    };
    // "#ff8000" becomes (1, 0.502, 0, 1); without the last digit pair, alpha is 1.
    out = {hex(1), hex(3), hex(5), v.s.size() == 9 ? hex(7) : 1.0f};
    return;
  }
  if (v.kind == Value::Kind::Vector && (v.vec.size() == 3 || v.vec.size() == 4)) {
    out = {static_cast<float>(v.vec[0]), static_cast<float>(v.vec[1]), static_cast<float>(v.vec[2]),
           v.vec.size() == 4 ? static_cast<float>(v.vec[3]) : 1.0f};
    return;
  }
  throw ValueError("expected a colour \"#rrggbb\" or (r, g, b[, a]), got " + v.describe());
}

Object* decodeObjectPath(const Value& v, LoadContext& ctx) {
  if (v.kind == Value::Kind::Null) return nullptr;
  if (!v.isCall("node") || v.items.size() != 1 || v.items[0].kind != Value::Kind::String)
    throw ValueError("expected node(\"path\") or null, got " + v.describe());
  Object* o = ctx.resolveObject(v.items[0].s);
  if (!o) throw ValueError("no object at \"" + v.items[0].s + "\"");
  return o;
}

void Codec<Ref<Object>>::decode(const Value& v, Ref<Object>& out, LoadContext& ctx) {
  out = decodeObjectPath(v, ctx);
}

Component* decodeComponentRef(const Value& v, LoadContext& ctx, const std::string& fieldType,
                              bool (*fits)(Component&)) {
  if (v.kind == Value::Kind::Null) return nullptr;
  std::string path, typeName;  // typeName empty: any component of the field's type
  if (v.isCall("node") && v.items.size() == 1 && v.items[0].kind == Value::Kind::String) {
    path = v.items[0].s;
  } else if (v.isCall("comp") && v.items.size() == 2 && v.items[0].kind == Value::Kind::String &&
             v.items[1].kind == Value::Kind::String) {
    path = v.items[0].s;
    typeName = v.items[1].s;
  } else {
    throw ValueError("expected comp(\"path\", \"Type\"), node(\"path\") or null, got " + v.describe());
  }
  Object* obj = ctx.resolveObject(path);
  if (!obj) throw ValueError("no object at \"" + path + "\"");
  for (const auto& c : obj->components()) {
    // A type given by comp() must match the component's own type name exactly, so a derived type
    // is not found under its base's name. With node() the name test is skipped and the first
    // component that passes `fits` is taken.
    if (c->destroyed() || (!typeName.empty() && c->type().name != typeName)) continue;
    if (fits(*c)) return c.get();
  }
  // Reached also when the named type exists but cannot serve the field, so the message names both
  // types.
  throw ValueError("\"" + path + "\" has no " + (typeName.empty() ? fieldType : typeName) + " usable as " +
                   fieldType);
}

}  // namespace plat
