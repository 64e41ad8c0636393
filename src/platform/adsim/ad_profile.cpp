/*
 * Turns a hand-written JSON text into the settings that drive the simulated network, and gives
 * errors and formats their text forms. Parsing starts from a default profile and overwrites just
 * the keys that are present, so a partial text is enough. A Reader wraps one JSON object,
 * remembers the keys asked for and throws on a bad value; parseAdNetworkProfile catches that and
 * hands back the reason, and loadAdNetworkProfile logs it and falls back to the defaults. Each key
 * must be asked for before checkKeys runs, or it is refused as unknown.
 */
#include "platform/adsim/ad_profile.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/read_file.h"

namespace plat {

std::string AdError::text() const { return "code: " + std::to_string(code) + ", message: " + message; }

std::string adErrorText(const std::optional<AdError>& error) { return error ? error->text() : std::string(); }

// These names are also the section keys of the JSON profile and the first word of the event names,
// so renaming one makes existing profiles fail as having an unknown key.
const char* adFormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::RewardedVideo: return "rewardedVideo";
    case AdFormat::RewardedInterstitial: return "rewardedInterstitial";
    case AdFormat::AppOpen: return "appOpen";
    case AdFormat::Banner: return "banner";
  }
  return "?";
}

// Reuses the const lookup so that there is one switch to maintain; casting const away is allowed
// because this object is not const here.
AdKindProfile& AdNetworkProfile::kind(AdFormat f) {
  return const_cast<AdKindProfile&>(static_cast<const AdNetworkProfile&>(*this).kind(f));
}

const AdKindProfile& AdNetworkProfile::kind(AdFormat f) const {
  switch (f) {
    case AdFormat::Interstitial: return interstitial;
    case AdFormat::RewardedVideo: return rewardedVideo;
    case AdFormat::RewardedInterstitial: return rewardedInterstitial;
    case AdFormat::AppOpen: return appOpen;
    case AdFormat::Banner: return banner;
  }
  return banner;
}

namespace {

using nlohmann::json;

constexpr double kLongestWait = 3600;

// A profile is written by hand for a test run: a misspelt key would silently
// test the defaults, so every key must be known.
class Reader {
 public:
  // Keeps a reference, so the JSON must outlive the reader. `where` is the dotted path put before
  // each message, such as "profile.banner.error".
  Reader(const json& obj, std::string where) : obj_(obj), where_(std::move(where)) {
    if (!obj_.is_object()) fail("expected an object");
  }
  void checkKeys() const {
    for (const auto& [key, v] : obj_.items())
      if (!known_.count(key)) fail("unknown key \"" + key + "\"");
  }
  // Registers the key even when it is absent. A null value counts as absent, so the default stays.
  const json* get(const char* key) {
    known_.insert(key);
    auto it = obj_.find(key);
    return it == obj_.end() || it->is_null() ? nullptr : &*it;
  }
  void flag(const char* key, bool& out) {
    if (const json* v = get(key)) {
      if (!v->is_boolean()) fail(std::string(key) + " must be true or false");
      out = v->get<bool>();
    }
  }
  // Seconds, up to an hour: the countdown shows whole seconds as an int, and
  // a longer wait is a slip in a hand-written profile. `allowNegative` for
  // "never" values such as autoClose.
  void seconds(const char* key, double& out, bool allowNegative = false) {
    if (const json* v = get(key)) {
      if (!v->is_number()) fail(std::string(key) + " must be a number of seconds");
      const double d = v->get<double>();
      // Only a caller that passes allowNegative gets a value below zero through; the upper limit
      // holds for both.
      if (!std::isfinite(d) || (!allowNegative && d < 0)) fail(std::string(key) + " must not be negative");
      if (d > kLongestWait) fail(std::string(key) + " must be at most " + std::to_string(int(kLongestWait)) + " seconds");
      out = d;
    }
  }
  // Both parts are optional: {"code": 7} changes the code and keeps the default message. The
  // nested reader also refuses unknown keys inside the error object.
  void error(const char* key, AdError& out) {
    if (const json* v = get(key)) {
      Reader r(*v, where_ + "." + key);
      if (const json* c = r.get("code")) {
        // The parser stores whole numbers without a minus sign as unsigned and the others as
        // signed, hence two range tests: 2147483648 is refused by the first, -5 passes the second.
        if (!c->is_number_integer()) r.fail("code must be a whole number");
        // Read wide, so a code beyond an int is refused rather than wrapped.
        const bool fits = c->is_number_unsigned()
                              ? c->get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max())
                              : std::in_range<int>(c->get<int64_t>());
        if (!fits) r.fail("code must be a whole number that fits an int");
        out.code = c->get<int>();
      }
      if (const json* m = r.get("message")) {
        if (!m->is_string()) r.fail("message must be a text");
        out.message = m->get<std::string>();
      }
      r.checkKeys();
    }
  }
  [[noreturn]] void fail(const std::string& why) const { throw std::invalid_argument(where_ + ": " + why); }
  const std::string& where() const { return where_; }

 private:
  const json& obj_;
  std::string where_;
  std::set<std::string> known_;
};

// A missing section leaves k as it was. Fields that mean nothing for a format are not asked for,
// so "length" under "interstitial" or "openFails" under "banner" is refused by checkKeys instead
// of being ignored.
void readKind(Reader& parent, AdFormat format, AdKindProfile& k) {
  const char* key = adFormatName(format);
  const json* v = parent.get(key);
  if (!v) return;
  Reader r(*v, parent.where() + "." + key);
  r.seconds("latency", k.latency);
  r.flag("fill", k.fill);
  r.error("error", k.error);
  if (format != AdFormat::Banner) {
    r.flag("openFails", k.openFails);
    r.error("openError", k.openError);
    r.seconds("autoClose", k.autoClose, true);
  }
  if (format == AdFormat::RewardedVideo || format == AdFormat::RewardedInterstitial) {
    r.seconds("length", k.length);
    r.flag("watchToEnd", k.watchToEnd);
  }
  r.checkKeys();
}

}  // namespace

// On failure the half-filled profile is dropped, so a caller gets a complete profile or none.
// `why` is written on failure only.
std::optional<AdNetworkProfile> parseAdNetworkProfile(std::string_view text, std::string& why) {
  try {
    const json j = json::parse(text);
    AdNetworkProfile p;
    Reader r(j, "profile");
    r.seconds("initLatency", p.initLatency);
    r.flag("initFails", p.initFails);
    r.flag("privacyAnswered", p.privacyAnswered);
    r.error("initError", p.initError);
    r.seconds("retryDelay", p.retryDelay);
    r.seconds("retryDelayMax", p.retryDelayMax);
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::RewardedVideo, AdFormat::RewardedInterstitial,
                       AdFormat::AppOpen, AdFormat::Banner})
      readKind(r, f, p.kind(f));
    r.checkKeys();
    // A zero delay would retry a failing load on every frame.
    if (p.retryDelay <= 0) r.fail("retryDelay must be above 0");
    // Compared after both are read, defaults included: a profile that sets only retryDelay to 90
    // is refused, because retryDelayMax is still 60.
    if (p.retryDelayMax < p.retryDelay) r.fail("retryDelayMax must not be below retryDelay");
    return p;
  } catch (const json::exception& e) {
    why = std::string("malformed JSON: ") + e.what();
  } catch (const std::invalid_argument& e) {
    why = e.what();
  }
  return std::nullopt;
}

AdNetworkProfile loadAdNetworkProfile(const std::filesystem::path& file, bool named) {
  std::error_code ec;
  // The overload with an error code returns false instead of throwing, so a path that cannot be
  // examined is handled like a file that does not exist.
  if (!std::filesystem::exists(file, ec)) {
    if (named) log::error("Ad network profile " + file.string() + " not found, every ad fills");
    return {};
  }
  const std::optional<std::string> text = readFile(file);
  if (!text) {
    log::error("Ad network profile " + file.string() + " unreadable, every ad fills");
    return {};
  }
  std::string why;
  if (auto p = parseAdNetworkProfile(*text, why)) return *p;
  log::error("Ad network profile " + file.string() + " refused (" + why + "), every ad fills");
  return {};
}

}  // namespace plat
