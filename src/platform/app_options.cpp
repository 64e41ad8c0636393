/*
 * Turns the command line into AppOptions in one pass from left to right, a later repeat of an
 * option replacing the earlier value. The first bad argument ends the pass with no options and a
 * message in error. That string must come in empty, because the general messages are set only when
 * nothing is there yet. The data folder is filled in last, from the environment.
 */
#include "platform/app_options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace plat {

namespace {
// True only when the whole text is a number, so "12x" fails. strtod needs a terminated string,
// which a string_view does not promise, hence the copy.
template <class T>
bool parseNumber(std::string_view s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    std::string copy(s);
    out = static_cast<T>(std::strtod(copy.c_str(), &end));
    return !copy.empty() && end == copy.c_str() + copy.size();
  } else {
    // For an unsigned type a minus sign is refused, and a number too large for it gives an error
    // instead of wrapping.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
}
}  // namespace

const char* usageText() {
  return "usage: pomplet [--headless] [--seconds S] [--step DT] [--scene NAME] [--seed N]\n"
         "               [--data-dir DIR] [--log FILE] [--script FILE] [--scale F]\n"
         "               [--ad-network FILE]\n";
}

std::string defaultDataDir() {
  // A variable set but empty counts as unset; otherwise the folder would land at the root as
  // "/pomplet".
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/pomplet";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/pomplet";
  return "pomplet-data";
}

std::optional<AppOptions> parseOptions(int argc, const char* const* argv, std::string& error) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        error = std::string(a) + " needs a value";
        return false;
      }
      // Moves the loop's own index, so the value is not read again as an option.
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad argument after --help still fails.
      o.help = true;
    } else if (a == "--seconds") {
      if (!value(v) || !parseNumber(v, o.seconds) || o.seconds < 0) {
        // Keeps the more exact "needs a value" message when value() has set it.
        if (error.empty()) error = "--seconds takes a number of seconds";
        return std::nullopt;
      }
    } else if (a == "--step") {
      if (!value(v) || !parseNumber(v, o.step) || o.step <= 0 || o.step > 1) {
        if (error.empty()) error = "--step takes a frame length in seconds (0 to 1)";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      uint64_t s = 0;
      if (!value(v) || !parseNumber(v, s)) {
        if (error.empty()) error = "--seed takes a whole number";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--scale") {
      if (!value(v) || !parseNumber(v, o.windowScale) || o.windowScale <= 0 || o.windowScale > 4) {
        if (error.empty()) error = "--scale takes a factor from 0 to 4";
        return std::nullopt;
      }
    } else if (a == "--ad-network") {
      if (!value(v)) return std::nullopt;
      o.adNetwork = std::string(v);
    } else if (a == "--scene" || a == "--data-dir" || a == "--log" || a == "--script") {
      if (!value(v)) return std::nullopt;
      // --script is what remains, so a name added to the test above needs its own branch here.
      std::string& target = a == "--scene" ? o.scene : a == "--data-dir" ? o.dataDir : a == "--log" ? o.logFile : o.script;
      target = std::string(v);
    } else {
      error = "unknown option " + std::string(a);
      return std::nullopt;
    }
  }
  // An empty --data-dir gets the default too.
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  return o;
}

}  // namespace plat
