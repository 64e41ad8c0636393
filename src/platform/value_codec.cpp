/*
 * Turns values read from a scene into vectors, colours and object or component references. Each
 * decoder checks the kind and shape of the value first and throws ValueError, saying what was
 * expected or what could not be found.
 */
#include "platform/value_codec.h"

#include <cstdio>
#include <cstdlib>

#include "platform/component.h"
#include "platform/object.h"

namespace plat {

const std::vector<std::unique_ptr<Component>>& componentsOf(const Object* obj) { return obj->components(); }
const std::string& typeNameOf(const Component* c) { return c->type().name; }
bool isDestroyed(const Component* c) { return c->destroyed(); }

std::string numberText(double v) {
  char buf[32];
  // Six significant digits without trailing zeros: 0.50 becomes 0.5, 1234567 becomes 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// The caller's array must hold maxCount floats. Only the numbers given are written, so with limits
// 2 to 4 a pair leaves the last two as they were.
void decodeVector(const Value& v, float* out, size_t minCount, size_t maxCount) {
  if (v.kind != Value::Kind::Vector || v.vec.size() < minCount || v.vec.size() > maxCount)
    throw ValueError("expected a vector of " + std::to_string(minCount) +
                     (maxCount != minCount ? " to " + std::to_string(maxCount) : std::string()) + " numbers, got " +
                     v.describe());
  for (size_t i = 0; i < v.vec.size(); ++i) out[i] = static_cast<float>(v.vec[i]);
}

void Codec<Color>::decode(const Value& v, Color& out, LoadContext&) {
  if (v.kind == Value::Kind::String && (v.s.size() == 7 || v.s.size() == 9) && v.s[0] == '#') {
    auto hex = [&](size_t at) {
      char buf[3] = {v.s[at], v.s[at + 1], 0};
      char* end = nullptr;
      long n = std::strtol(buf, &end, 16);
      // Parsing must consume both characters; in "1g" it stops after the first, which is an error.
      if (end != buf + 2) throw ValueError("bad colour " + v.s);
      return static_cast<float>(n) / 255.0f;
    };
    // "#ff8000" gives 1, about 0.502, 0 and an alpha of 1. A bad digit throws before the
    // assignment, leaving the old colour.
    out = {hex(1), hex(3), hex(5), v.s.size() == 9 ? hex(7) : 1.0f};
    return;
  }
  if (v.kind == Value::Kind::Vector && (v.vec.size() == 3 || v.vec.size() == 4)) {
    // Vector components are taken as they are, without dividing by 255 or clamping.
    out = {static_cast<float>(v.vec[0]), static_cast<float>(v.vec[1]), static_cast<float>(v.vec[2]),
           v.vec.size() == 4 ? static_cast<float>(v.vec[3]) : 1.0f};
    return;
  }
  throw ValueError("expected a colour \"#rrggbb\" or (r, g, b[, a]), got " + v.describe());
}

Object* decodeObjectPath(const Value& v, LoadContext& ctx) {
  // An explicit null is a valid empty reference, whereas a path that finds nothing is an error.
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

// Resolves the object only; the component's type name is passed on unchecked. The node form leaves
// typeName unset, and null returns the result as constructed.
ComponentPath decodeComponentPath(const Value& v, LoadContext& ctx) {
  ComponentPath cp;
  if (v.kind == Value::Kind::Null) return cp;
  if (v.isCall("node") && v.items.size() == 1 && v.items[0].kind == Value::Kind::String) {
    cp.path = v.items[0].s;
  } else if (v.isCall("comp") && v.items.size() == 2 && v.items[0].kind == Value::Kind::String &&
             v.items[1].kind == Value::Kind::String) {
    cp.path = v.items[0].s;
    cp.typeName = v.items[1].s;
  } else {
    throw ValueError("expected comp(\"path\", \"Type\"), node(\"path\") or null, got " + v.describe());
  }
  cp.object = ctx.resolveObject(cp.path);
  if (!cp.object) throw ValueError("no object at \"" + cp.path + "\"");
  return cp;
}

}  // namespace plat
