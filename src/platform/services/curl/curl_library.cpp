#include "platform/services/curl/curl_library.h"

#include <mutex>

#include "platform/base/log.h"
#include "platform/base/shared_library.h"

namespace plat {

namespace {

// The soname of the libcurl the game is built against (libcurl4 on Debian).
constexpr const char* kCurlSoname = "libcurl.so.4";

struct Loaded {
  CurlLibrary lib{};
  bool ok = false;
  std::string why;
};

Loaded load() {
  Loaded l;
  void* handle = openSharedLibrary(kCurlSoname, l.why);
  if (!handle) return l;
  CurlLibrary& c = l.lib;
  decltype(&curl_global_init) globalInit = nullptr;
  bool all = findSymbol(handle, kCurlSoname, "curl_global_init", globalInit, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_easy_init", c.easy_init, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_easy_setopt", c.easy_setopt, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_easy_getinfo", c.easy_getinfo, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_easy_cleanup", c.easy_cleanup, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_easy_strerror", c.easy_strerror, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_multi_init", c.multi_init, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_multi_add_handle", c.multi_add_handle, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_multi_remove_handle", c.multi_remove_handle, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_multi_perform", c.multi_perform, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_multi_info_read", c.multi_info_read, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_multi_poll", c.multi_poll, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_multi_wakeup", c.multi_wakeup, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_multi_cleanup", c.multi_cleanup, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_url", c.url, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_url_set", c.url_set, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_url_get", c.url_get, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_url_cleanup", c.url_cleanup, l.why);
  all &= findSymbol(handle, kCurlSoname, "curl_free", c.free, l.why);
  if (!all) return l;
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    l.why = std::string(kCurlSoname) + " could not be set up";
    return l;
  }
  l.ok = true;
  return l;
}

}  // namespace

const CurlLibrary* curlLibrary(std::string* why) {
  static std::once_flag once;
  static Loaded loaded;
  std::call_once(once, [] {
    loaded = load();
    if (!loaded.ok) log::error("The game stays off the web: " + loaded.why);
  });
  if (!loaded.ok && why) *why = loaded.why;
  return loaded.ok ? &loaded.lib : nullptr;
}

}  // namespace plat
