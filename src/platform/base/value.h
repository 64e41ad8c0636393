#pragma once
// A field value as written in a scene file, before it is given to a field.
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace plat {

// The 2 to 4 numbers of a vector value, kept in place: scenes hold
// thousands of them.
class VectorNumbers {
 public:
  static constexpr size_t kMax = 4;
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  double operator[](size_t i) const { return numbers_[i]; }
  // False when full.
  bool add(double v) {
    if (size_ == kMax) return false;
    numbers_[size_++] = v;
    return true;
  }
  const double* begin() const { return numbers_.data(); }
  const double* end() const { return numbers_.data() + size_; }

 private:
  std::array<double, kMax> numbers_{};
  size_t size_ = 0;
};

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
  VectorNumbers vec;                                  // Vector: (x, y[, z[, w]])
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
