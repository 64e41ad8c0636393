/*
 * Turns a command line into an AppOptions, or into one error message for the first thing wrong
 * with it, and builds the help and version texts. parseOptions feeds the arguments to getopt_long
 * with the kOptions table, checks each value as it arrives, and tests what remains once the
 * options are read. Refused options go through refusal, which works out the message from
 * getopt_long's global optopt and the argument itself. That state has to be reset before every
 * parse.
 */
#include "platform/app/app_options.h"

#include <getopt.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <vector>

#ifndef POMPLET_VERSION
// It has to be a string literal, since versionText joins it to its neighbours by placing them side
// by side.
#define POMPLET_VERSION "0"
#endif

namespace plat {

namespace {
// A number fills the whole value and is finite: NaN would pass every range check.
template <class T>
bool parseNumber(std::string_view s, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    char* end = nullptr;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(s);
    const double d = std::strtod(copy.c_str(), &end);
    // An empty value would otherwise pass as 0, since strtod then leaves end at the start, which
    // is also the end. 1.5x fails because end stops at the x, and 1e999 because it becomes
    // infinite.
    if (copy.empty() || end != copy.c_str() + copy.size() || !std::isfinite(d)) return false;
    // Out of the narrower type's range the conversion is undefined.
    if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
    out = static_cast<T>(d);
    return true;
  } else {
    // Overflow comes back as an error code, and for an unsigned type a minus sign is refused, so
    // --seed -1 is malformed.
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
  }
}

// Options without a letter are told apart by values above every character.
enum : int {
  kHeadless = 256, kVersion, kSeconds, kStep, kFrames, kScene, kSeed, kDataDir, kLog, kScript,
  kMonkey, kAdNetwork, kScale, kRecord, kFrameLog, kRealTime,
};

// A new option needs a value in the enum, a row here, a case in parseOptions and a line in the
// help; a row without a case would end up in refusal. The row of nulls ends the table for
// getopt_long and for the loops over it.
constexpr option kOptions[] = {
    {"headless", no_argument, nullptr, kHeadless},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"seconds", required_argument, nullptr, kSeconds},
    {"step", required_argument, nullptr, kStep},
    {"frames", required_argument, nullptr, kFrames},
    {"scene", required_argument, nullptr, kScene},
    {"seed", required_argument, nullptr, kSeed},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"log", required_argument, nullptr, kLog},
    {"frame-log", required_argument, nullptr, kFrameLog},
    {"real-time", no_argument, nullptr, kRealTime},
    {"script", required_argument, nullptr, kScript},
    {"record", required_argument, nullptr, kRecord},
    {"monkey", required_argument, nullptr, kMonkey},
    {"ad-network", required_argument, nullptr, kAdNetwork},
    {"scale", required_argument, nullptr, kScale},
    {nullptr, 0, nullptr, 0},
};

std::string optionName(int val) {
  for (const option* o = kOptions; o->name; ++o)
    if (o->val == val) return std::string("--") + o->name;
  return std::string("-") + static_cast<char>(val);
}

// Why getopt_long refused `arg`: an option that takes no value was given
// one, a short option we lack, or a long name that is unknown or starts
// several of ours.
std::string refusal(std::string_view arg) {
  // getopt_long puts the option's value in optopt here: --help=1 leaves 'h', which the leading --
  // tells from a short option.
  if (optopt >= kHeadless || (optopt == 'h' && arg.starts_with("--"))) return optionName(optopt) + " takes no value";
  if (optopt != 0) return std::string("unknown option -") + static_cast<char>(optopt);
  // --se=5 is cut to se, which begins both seconds and seed, so the message lists --seconds and
  // --seed.
  std::string_view name = arg.substr(0, arg.find('='));
  name.remove_prefix(std::min<size_t>(2, name.size()));
  std::vector<std::string> matches;
  for (const option* o = kOptions; o->name; ++o)
    if (!name.empty() && std::string_view(o->name).starts_with(name)) matches.push_back(optionName(o->val));
  // getopt_long accepts an abbreviation with one match, so ambiguity starts at two.
  if (matches.size() < 2) return "unknown option --" + std::string(name);
  std::string list;
  for (const std::string& m : matches) list += (list.empty() ? "" : ", ") + m;
  return "ambiguous option --" + std::string(name) + " (" + list + ")";
}
}  // namespace

const char* usageText() {
  return "usage: pomplet [--headless] [--seconds S] [--step DT] [--scene NAME] [--seed N]\n"
         "               [--data-dir DIR] [--log FILE] [--script FILE] [--record FILE]\n"
         "               [--scale F] [--ad-network FILE] [--frames N] [--monkey N]\n"
         "               [--frame-log FILE] [--real-time]\n";
}

std::string helpText() {
  return std::string(usageText()) +
         "\n"
         "Dress Rozo and Rurav, then photograph them. In a window F11 or Alt+Enter\n"
         "switches full screen and Escape goes back; Tab and the arrows move between\n"
         "the controls, and Enter or Space presses the one in the ring.\n"
         "\n"
         "  --headless         no window: a fixed-step clock, drawing off screen\n"
         "  --seconds S        stop after S seconds of game time\n"
         "  --step DT          frame length in seconds, headless and while recording\n"
         "                     (default 1/60)\n"
         "  --scene NAME       start in that scene instead of the first of the build list\n"
         "  --seed N           seed of the game's random source\n"
         "  --data-dir DIR     saved pictures, unlocks and settings (default " +
         defaultDataDir() +
         ")\n"
         "  --log FILE         also write every log line to FILE\n"
         "  --frame-log FILE   a line per frame: its game time, wall time and work time\n"
         "  --real-time        a script in a window plays at the pace of the clock\n"
         "  --script FILE      headless scripted play, one command a line\n"
         "  --record FILE      write what is played as a script that --script replays\n"
         "  --scale F          window size as a factor of 720x1280 (default: fit the desktop)\n"
         "  --ad-network FILE  how the simulated ad network behaves\n"
         "  --frames N         stop after the N-th presented frame; every frame is drawn\n"
         "  --monkey N         headless: N seeded random events; stops at the first fault\n"
         "  --help, -h         this text\n"
         "  --version          the game's version\n";
}

std::string versionText() { return "pomplet " POMPLET_VERSION "\n"; }

std::string defaultDataDir() {
  // An empty variable counts as unset. With neither set, the folder is relative to the working
  // directory.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/pomplet";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/pomplet";
  return "pomplet-data";
}

std::optional<AppOptions> parseOptions(int argc, const char* const* argv, std::string& error) {
  AppOptions o;
  // getopt_long takes non-const pointers; with '+' it stops at the first
  // argument that is no option instead of moving arguments around.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) args.push_back(const_cast<char*>(argv[i]));
  args.push_back(nullptr);
  // Its state is global: 0 starts afresh (glibc's inner state too), since
  // one process may parse many command lines. Messages are ours.
  optind = 0;
  opterr = 0;
  int c = 0;
  // The colon after the plus makes a missing value return ':' instead of '?', so it gets its own
  // message.
  while ((c = getopt_long(argc, args.data(), "+:h", kOptions, nullptr)) != -1) {
    const std::string_view v = optarg ? optarg : "";
    const char* malformed = nullptr;
    switch (c) {
      case kHeadless: o.headless = true; break;
      case 'h': o.help = true; break;
      case kVersion: o.version = true; break;
      case kSeconds:
        if (!parseNumber(v, o.seconds) || o.seconds < 0) malformed = "--seconds takes a number of seconds";
        break;
      case kStep:
        if (!parseNumber(v, o.step) || o.step <= 0 || o.step > 1)
          malformed = "--step takes a frame length in seconds (0 to 1)";
        break;
      case kFrames:
        if (!parseNumber(v, o.frames) || o.frames < 1) malformed = "--frames takes a number of frames from 1";
        break;
      case kSeed:
        // Parsed into a local first because o.seed is optional: 0 is a valid seed, distinct from
        // none given.
        if (uint64_t s = 0; parseNumber(v, s)) o.seed = s;
        else malformed = "--seed takes a whole number";
        break;
      case kMonkey:
        // 0 is the default and means no monkey, so it is refused as a typed count.
        if (!parseNumber(v, o.monkey) || o.monkey == 0) malformed = "--monkey takes a number of events";
        break;
      case kScale:
        if (!parseNumber(v, o.windowScale) || o.windowScale <= 0 || o.windowScale > 4)
          malformed = "--scale takes a factor from 0 to 4";
        break;
      case kAdNetwork: o.adNetwork = v; break;
      case kScene: o.scene = v; break;
      case kDataDir: o.dataDir = v; break;
      case kLog: o.logFile = v; break;
      case kFrameLog: o.frameLog = v; break;
      case kRealTime: o.realTime = true; break;
      case kScript: o.script = v; break;
      case kRecord: o.record = v; break;
      case ':': error = optionName(optopt) + " needs a value"; return std::nullopt;
      // A refused long option has already been stepped over, so it sits at optind - 1; for an
      // unknown letter refusal needs optopt alone.
      default: error = refusal(args[optind - 1]); return std::nullopt;
    }
    if (malformed) {
      error = malformed;
      return std::nullopt;
    }
  }
  // In pomplet foo --headless parsing stops at foo, which is named here, and --headless is not
  // read.
  if (optind < argc) {
    error = "unexpected argument " + std::string(argv[optind]) + " (options start with --)";
    return std::nullopt;
  }
  // The monkey starts the game afresh on every quit, which one script cannot say.
  if (!o.record.empty() && o.monkey > 0) {
    error = "--record cannot record the monkey";
    return std::nullopt;
  }
  // Filled in last, so --data-dir with an empty value also gets the default.
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  return o;
}

}  // namespace plat
