#include "platform/app/app_options.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#ifndef POMPLET_VERSION
#define POMPLET_VERSION "0"
#endif

namespace plat {

namespace {
template <class T>
bool parseNumber(std::string_view s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    std::string copy(s);
    out = static_cast<T>(std::strtod(copy.c_str(), &end));
    return !copy.empty() && end == copy.c_str() + copy.size();
  } else {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
}
}  // namespace

const char* usageText() {
  return "usage: pomplet [--headless] [--seconds S] [--step DT] [--scene NAME] [--seed N]\n"
         "               [--data-dir DIR] [--log FILE] [--script FILE] [--scale F]\n"
         "               [--ad-network FILE] [--frames N] [--monkey N]\n";
}

std::string helpText() {
  return std::string(usageText()) +
         "\n"
         "Dress Rozo and Rurav, then photograph them. In a window F11 or Alt+Enter\n"
         "switches full screen and Escape goes back.\n"
         "\n"
         "  --headless         no window: a fixed-step clock, drawing off screen\n"
         "  --seconds S        stop after S seconds of game time\n"
         "  --step DT          headless frame length in seconds (default 1/60)\n"
         "  --scene NAME       start in that scene instead of the first of the build list\n"
         "  --seed N           seed of the game's random source\n"
         "  --data-dir DIR     saved pictures, unlocks and settings (default " +
         defaultDataDir() +
         ")\n"
         "  --log FILE         also write every log line to FILE\n"
         "  --script FILE      headless scripted play, one command a line\n"
         "  --scale F          window size as a factor of 720x1280 (default: fit the desktop)\n"
         "  --ad-network FILE  how the simulated ad network behaves\n"
         "  --monkey N         headless: N seeded random events; stops at the first fault\n"
         "  --help, -h         this text\n"
         "  --version          the game's version\n";
}

std::string versionText() { return "pomplet " POMPLET_VERSION "\n"; }

std::string defaultDataDir() {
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
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--seconds") {
      if (!value(v) || !parseNumber(v, o.seconds) || o.seconds < 0) {
        if (error.empty()) error = "--seconds takes a number of seconds";
        return std::nullopt;
      }
    } else if (a == "--step") {
      if (!value(v) || !parseNumber(v, o.step) || o.step <= 0 || o.step > 1) {
        if (error.empty()) error = "--step takes a frame length in seconds (0 to 1)";
        return std::nullopt;
      }
    } else if (a == "--frames") {
      if (!value(v) || !parseNumber(v, o.frames) || o.frames < 1) {
        if (error.empty()) error = "--frames takes a number of frames from 1";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      uint64_t s = 0;
      if (!value(v) || !parseNumber(v, s)) {
        if (error.empty()) error = "--seed takes a whole number";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--monkey") {
      if (!value(v) || !parseNumber(v, o.monkey) || o.monkey == 0) {
        if (error.empty()) error = "--monkey takes a number of events";
        return std::nullopt;
      }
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
      std::string& target = a == "--scene" ? o.scene : a == "--data-dir" ? o.dataDir : a == "--log" ? o.logFile : o.script;
      target = std::string(v);
    } else if (a.starts_with("-")) {
      error = "unknown option " + std::string(a);
      return std::nullopt;
    } else {
      error = "unexpected argument " + std::string(a) + " (options start with --)";
      return std::nullopt;
    }
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  return o;
}

}  // namespace plat
