/*
 * Parses JSON text and turns the library's exceptions into JsonError, using a parser callback to
 * remember which key was read last.
 */
#include "platform/core/json_record.h"

namespace plat {

nlohmann::json parseJson(const std::string& text) {
  // The last key read, so an error inside its value can name it.
  std::string key;
  const nlohmann::json::parser_callback_t note = [&key](int, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
    if (event == nlohmann::json::parse_event_t::key && parsed.is_string()) key = parsed.get<std::string>();
    // Returning true keeps the element; false would drop it from the result.
    return true;
  };
  try {
    return nlohmann::json::parse(text, note);
  } catch (const nlohmann::json::out_of_range& e) {
    // For {"a": 1e400} the message starts with "a: number out of range".
    throw JsonError((key.empty() ? std::string() : key + ": ") + "number out of range (" + e.what() + ")");
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(std::string("malformed JSON: ") + e.what());
  }
}

}  // namespace plat
