/*
 * Opens libcurl at run time and fills a table with its functions. curlLibrary() runs load() once
 * per process and then gives out the same static table, or null and the stored reason.
 */
#include "platform/services/curl/curl_library.h"

#include <mutex>

#include "platform/base/log.h"
#include "platform/base/shared_library.h"

namespace plat {

namespace {

// The soname of the libcurl the game is built against, from the build.
constexpr const char* kCurlSoname = POMPLET_CURL_SONAME;

struct Loaded {
  CurlLibrary lib{};
  bool ok = false;
  std::string why;
};

Loaded load() {
  Loaded l;
  // The handle is not closed after success, since the table's pointers are valid only while the
  // library stays loaded.
  void* handle = openSharedLibrary(kCurlSoname, l.why);
  if (!handle) return l;
  CurlLibrary& c = l.lib;
  decltype(&curl_global_init) globalInit = nullptr;
  bool all = true;
  // The &= does not short-circuit: every symbol is looked up, and one miss keeps `all` false.
  auto need = [&](const char* name, auto& out) { all &= findSymbol(handle, kCurlSoname, name, out, l.why); };
  need("curl_global_init", globalInit);
  need("curl_easy_init", c.easy_init);
  need("curl_easy_setopt", c.easy_setopt);
  need("curl_easy_getinfo", c.easy_getinfo);
  need("curl_easy_cleanup", c.easy_cleanup);
  need("curl_easy_strerror", c.easy_strerror);
  need("curl_multi_init", c.multi_init);
  need("curl_multi_add_handle", c.multi_add_handle);
  need("curl_multi_remove_handle", c.multi_remove_handle);
  need("curl_multi_perform", c.multi_perform);
  need("curl_multi_info_read", c.multi_info_read);
  need("curl_multi_poll", c.multi_poll);
  need("curl_multi_wakeup", c.multi_wakeup);
  need("curl_multi_cleanup", c.multi_cleanup);
  need("curl_url", c.url);
  need("curl_url_set", c.url_set);
  need("curl_url_get", c.url_get);
  need("curl_url_cleanup", c.url_cleanup);
  need("curl_free", c.free);
  // Must come before the call below, because globalInit may still be null when a symbol is
  // missing.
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
  // Threads arriving during the first call wait here until `loaded` is written, so the reads below
  // need no lock. A failed load is remembered and not tried again.
  std::call_once(once, [] {
    loaded = load();
    if (!loaded.ok) log::error("The game stays off the web: " + loaded.why);
  });
  if (!loaded.ok && why) *why = loaded.why;
  return loaded.ok ? &loaded.lib : nullptr;
}

}  // namespace plat
