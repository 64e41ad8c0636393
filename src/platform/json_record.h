/*
 * Converts parsed JSON into C++ values through codecs chosen by type: plain values, vectors and
 * described records, which nest freely. A record's description calls field() once per member, and
 * errors gain the field name at each level on the way out.
 */
#pragma once
// Fills plain records from JSON by field name: absent keys keep their
// defaults, unknown keys are ignored, a malformed text throws JsonError.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/codec.h"

namespace plat {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fallback for types without a codec of their own; nlohmann does the conversion.
template <class T, class Enable = void>
struct JsonCodec {
  static void read(const nlohmann::json& j, T& out) { out = j.get<T>(); }
};

template <class T>
struct JsonCodec<std::vector<T>> {
  static void read(const nlohmann::json& j, std::vector<T>& out) {
    if (!j.is_array()) throw JsonError("expected an array");
    // Elements are read into a separate vector, so a bad one leaves the old contents in place.
    std::vector<T> result(j.size());
    for (size_t i = 0; i < j.size(); ++i) JsonCodec<T>::read(j[i], result[i]);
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
        // Each level adds its name, so a bad list inside a nested record reads like "outer: inner:
        // expected an array".
        throw JsonError(std::string(name) + ": " + e.what());
      }
    }
    return *this;
  }

 private:
  R& out_;
  const nlohmann::json& obj_;
};

// Chosen only when RecordDescription<R> is a complete type; otherwise sizeof fails quietly and the
// fallback applies.
template <class R>
struct JsonCodec<R, std::void_t<decltype(sizeof(RecordDescription<R>))>> {
  static void read(const nlohmann::json& j, R& out) {
    if (!j.is_object()) throw JsonError("expected an object");
    JsonRecordReader<R> reader(out, j);
    RecordDescription<R>::describe(reader);
  }
};

template <class R>
void fillFromJson(const std::string& text, R& out) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw JsonError(std::string("malformed JSON: ") + e.what());
  }
  // Malformed text leaves the record untouched, but a wrong field found here leaves the earlier
  // fields already filled.
  JsonCodec<R>::read(j, out);
}

}  // namespace plat
