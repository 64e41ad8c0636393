/*
 * Defines Value's special members and names a value's kind in words for messages.
 */
#include "platform/base/value.h"

namespace plat {

Value::Value() = default;
Value::~Value() = default;
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;

std::string Value::describe() const {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "true/false";
    case Kind::Int: return "a whole number";
    case Kind::Float: return "a number";
    case Kind::String: return "a text";
    case Kind::Vector: return "a vector";
    case Kind::Array: return "a list";
    case Kind::Record: return "a record";
    // A call shows its function's name: with s holding "rgb" the result is "rgb(...)".
    case Kind::Call: return s + "(...)";
  }
  // Reached only if kind holds none of the enumerators.
  return "a value";
}

}  // namespace plat
