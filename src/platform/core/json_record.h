#pragma once
// Fills plain records from JSON by field name: absent keys keep their
// defaults, unknown keys are ignored. A malformed text, a value of the wrong
// kind (a fraction or true/false for a whole number, ...) or one out of the
// field's range throws JsonError naming the key; nothing is truncated.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/value_codec.h"

namespace plat {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class T, class Enable = void>
struct JsonCodec;

template <>
struct JsonCodec<bool> {
  static void read(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean()) throw JsonError("expected true or false");
    out = j.get<bool>();
  }
};

template <>
struct JsonCodec<std::string> {
  static void read(const nlohmann::json& j, std::string& out) {
    if (!j.is_string()) throw JsonError("expected a text");
    out = j.get<std::string>();
  }
};

// Whole numbers must be written as whole numbers and fit the field.
template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(const nlohmann::json& j, T& out) {
    using L = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
      const auto v = j.get<uint64_t>();
      if (v > static_cast<uint64_t>(L::max())) throw JsonError("number out of range: " + j.dump());
      out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
      const auto v = j.get<int64_t>();
      if (v < static_cast<int64_t>(L::min()) || (v >= 0 && static_cast<uint64_t>(v) > static_cast<uint64_t>(L::max())))
        throw JsonError("number out of range: " + j.dump());
      out = static_cast<T>(v);
    } else {
      throw JsonError("expected a whole number, got " + std::string(j.type_name()));
    }
  }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void read(const nlohmann::json& j, T& out) {
    if (!j.is_number()) throw JsonError("expected a number, got " + std::string(j.type_name()));
    const double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
      throw JsonError("number out of range: " + j.dump());
    out = static_cast<T>(v);
  }
};

template <class T>
struct JsonCodec<std::vector<T>> {
  static void read(const nlohmann::json& j, std::vector<T>& out) {
    if (!j.is_array()) throw JsonError("expected an array");
    std::vector<T> result(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      try {
        JsonCodec<T>::read(j[i], result[i]);
      } catch (const JsonError& e) {
        throw JsonError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(result);
  }
};

template <class R>
class JsonRecordReader {
 public:
  JsonRecordReader(R& out, const nlohmann::json& obj) : out_(out), obj_(obj) {}
  template <class M>
  JsonRecordReader& field(const char* name, M R::*member) {
    auto it = obj_.find(name);
    if (it != obj_.end() && !it->is_null()) {
      try {
        JsonCodec<M>::read(*it, out_.*member);
      } catch (const nlohmann::json::exception& e) {
        throw JsonError(std::string(name) + ": " + e.what());
      } catch (const JsonError& e) {
        throw JsonError(std::string(name) + ": " + e.what());
      }
    }
    return *this;
  }
  template <class M>
  JsonRecordReader& field(const char* name, M R::*member, std::type_identity_t<M> lo, std::type_identity_t<M> hi) {
    field(name, member);
    try {
      checkRange<M>(out_.*member, lo, hi);
    } catch (const ValueError& e) {
      throw JsonError(std::string(name) + ": " + e.what());
    }
    return *this;
  }

 private:
  R& out_;
  const nlohmann::json& obj_;
};

template <class R>
struct JsonCodec<R, std::void_t<decltype(sizeof(RecordDescription<R>))>> {
  static void read(const nlohmann::json& j, R& out) {
    if (!j.is_object()) throw JsonError("expected an object");
    JsonRecordReader<R> reader(out, j);
    RecordDescription<R>::describe(reader);
  }
};

// Parses JSON text; JsonError for malformed text or a number beyond any
// range (1e400), naming the key it belongs to.
nlohmann::json parseJson(const std::string& text);

template <class R>
void fillFromJson(const std::string& text, R& out) {
  JsonCodec<R>::read(parseJson(text), out);
}

}  // namespace plat
