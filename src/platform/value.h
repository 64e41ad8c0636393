#pragma once
// A field value as written in a scene file, before it is given to a field.
#include <string>
#include <utility>
#include <vector>

namespace plat {

struct Value {
  enum class Kind { Null, Bool, Int, Float, String, Vector, Array, Record, Call };

  // Out of line: a record holds values of this very type.
  Value();
  ~Value();
  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;

  Kind kind = Kind::Null;
  bool b = false;
  long long i = 0;
  double f = 0;
  std::string s;                                      // String, or the function name of a Call
  std::vector<double> vec;                            // Vector: (x, y[, z[, w]])
  std::vector<Value> items;                           // Array items, or Call arguments
  std::vector<std::pair<std::string, Value>> fields;  // Record
  int line = 0;

  bool isNumber() const { return kind == Kind::Int || kind == Kind::Float; }
  double number() const { return kind == Kind::Int ? static_cast<double>(i) : f; }
  bool isCall(const char* name) const { return kind == Kind::Call && s == name; }
  // "a number", "a text", ... for error lines.
  std::string describe() const;
};

// A value that does not fit the field it was given to.
class ValueError : public std::exception {
 public:
  explicit ValueError(std::string msg) : msg_(std::move(msg)) {}
  const char* what() const noexcept override { return msg_.c_str(); }

 private:
  std::string msg_;
};

}  // namespace plat
