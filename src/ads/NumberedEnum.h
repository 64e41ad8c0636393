#pragma once
// Settings enumerations whose numbers are fixed: a scene stores the number,
// and may write the name instead for readability. A number outside the named
// ones is kept as it is, as the game must treat such a value as none of them.
#include <limits>
#include <string>
#include <type_traits>

#include "platform/core/value_codec.h"

struct NumberedChoice {
  const char* name;
  int value;
};

// Specialised per enumeration: static constexpr NumberedChoice choices[] = {...};
template <class E>
struct NumberedChoices;

template <class E>
struct NumberedEnumCodec {
  static_assert(std::is_same_v<std::underlying_type_t<E>, int>, "stored as a 32-bit signed integer");

  static void decode(const plat::Value& v, E& out, plat::LoadContext&) {
    if (v.kind == plat::Value::Kind::Int) {
      if (v.i < std::numeric_limits<int>::min() || v.i > std::numeric_limits<int>::max())
        throw plat::ValueError("number out of range for a 32-bit integer");
      out = static_cast<E>(static_cast<int>(v.i));
      return;
    }
    if (v.kind != plat::Value::Kind::String)
      throw plat::ValueError("expected a number or the name of a choice, got " + v.describe());
    for (const NumberedChoice& c : NumberedChoices<E>::choices) {
      if (v.s == c.name) {
        out = static_cast<E>(c.value);
        return;
      }
    }
    throw plat::ValueError("unknown choice \"" + v.s + "\"");
  }
};
