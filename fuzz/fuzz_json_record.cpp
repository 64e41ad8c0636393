// JSON into plain records: a JsonError or a filled record, nothing else.
#include <string>
#include <vector>

#include "platform/core/json_record.h"

namespace {
// Mixes the member types the reader must fill: text, bool, integers of several widths, both
// floating types and two vectors, so one input can reach each conversion.
struct Game {
  std::string name;
  std::string link;
  int priority = 0;
  float weight = 1;
  double score = 0;
  bool shown = true;
  long long installs = 0;
  unsigned short port = 0;
  std::vector<std::string> tags;
  std::vector<int> levels;
};
// The root record. Its games field nests records in an array, and grid nests an array in an array.
struct Feed {
  int version = 1;
  std::vector<Game> games;
  std::vector<std::vector<float>> grid;
};
}  // namespace

namespace plat {
template <>
struct RecordDescription<Game> {
  template <class B>
  static void describe(B& b) {
    // Only priority is given a pair of numbers, 0 and 100, besides its name and member.
    b.field("name", &Game::name)
        .field("link", &Game::link)
        .field("priority", &Game::priority, 0, 100)
        .field("weight", &Game::weight)
        .field("score", &Game::score)
        .field("shown", &Game::shown)
        .field("installs", &Game::installs)
        .field("port", &Game::port)
        .field("tags", &Game::tags)
        .field("levels", &Game::levels);
  }
};
template <>
struct RecordDescription<Feed> {
  template <class B>
  static void describe(B& b) {
    b.field("version", &Feed::version).field("games", &Feed::games).field("grid", &Feed::grid);
  }
};
}  // namespace plat

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Feed feed;
  try {
    // The text is built by length, so a zero byte does not cut it short. An exception other than
    // JsonError is not caught and ends the run as a finding.
    plat::fillFromJson(std::string(reinterpret_cast<const char*>(data), size), feed);
  } catch (const plat::JsonError&) {
  }
  return 0;
}
