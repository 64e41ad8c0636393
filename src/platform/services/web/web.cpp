/*
 * Fetches web addresses with the browser's fetch, on the page's only thread. Web::start() gives
 * each Transfer to the Worker, which settles file addresses and unknown schemes at once and passes
 * http and https to fetchStart(). Each fetch is an item in a JavaScript map, found by its number,
 * with state 0 while under way, 1 with a body and 2 when failed. handBack(), run from
 * beforeUpdate(), copies the outcome into the Transfer, drops the item and marks the request done.
 */
#include "platform/services/web.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/base/log.h"
#include "platform/services/web_transfer.h"

namespace plat {

namespace {

using detail::Transfer;

// The browser's fetch, one transfer a number. The body is read as it comes
// and the transfer ends once it passes its limit, as libcurl's does; the
// browser follows redirects itself (its own limit of twenty). A server on
// another origin that sends no Access-Control-Allow-Origin is refused by the
// browser before the game sees anything, and says so in the error.
EM_JS(int, fetchStart, (const char* url, double maxBytes, double timeoutMs), {
  const all = Module.pompletFetch || (Module.pompletFetch = {next: 1, items: new Map()});
  const id = all.next++;
  const item = {state: 0, body: null, error: "", ctl: new AbortController(), timedOut: false};
  all.items.set(id, item);
  const fail = (why) => { if (item.state === 0) { item.error = why; item.state = 2; } };
  const timer = setTimeout(() => { item.timedOut = true; item.ctl.abort(); }, timeoutMs);
  (async () => {
    const r = await fetch(UTF8ToString(url), {signal: item.ctl.signal, credentials: "omit"});
    if (!r.ok) return fail("HTTP " + r.status);
    if (Number(r.headers.get("content-length") || 0) > maxBytes) {
      // A declared length over the limit ends the transfer before its body is read. A missing
      // header counts as 0 and leaves the check to the running total below.
      item.ctl.abort();
      return fail("the body is larger than " + maxBytes + " bytes");
    }
    const reader = r.body.getReader();
    const parts = [];
    let total = 0;
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      // Counted again here because the header may be absent, or give the compressed size while the
      // reader delivers unpacked bytes. A total exactly at the limit still passes.
      total += value.length;
      if (total > maxBytes) {
        item.ctl.abort();
        return fail("the body is larger than " + maxBytes + " bytes");
      }
      parts.push(value);
    }
    const body = new Uint8Array(total);
    let at = 0;
    for (const p of parts) { body.set(p, at); at += p.length; }
    item.body = body;
    item.state = 1;
  })().catch((e) => {
    if (item.timedOut) return fail("timed out after " + (timeoutMs / 1000) + " s");
    if (e && e.name === "AbortError") return fail("cancelled");
    fail("the browser could not fetch it (" + (e && e.message) + "): the server is unreachable, or it " +
         "is on another origin and sends no Access-Control-Allow-Origin header");
  }).finally(() => clearTimeout(timer));
  return id;
});
// The number must still be in the map: after fetchDrop() the lookup finds nothing and reading its
// state throws.
EM_JS(int, fetchState, (int id), { return Module.pompletFetch.items.get(id).state; });
// Only for state 1; until then the body is null.
EM_JS(int, fetchSize, (int id), { return Module.pompletFetch.items.get(id).body.length; });
// `out` needs room for fetchSize() bytes, and no terminating zero is added.
EM_JS(void, fetchTake, (int id, char* out), { HEAPU8.set(Module.pompletFetch.items.get(id).body, out); });
// The text is allocated on the C heap and belongs to the caller; taken() frees it.
EM_JS(char*, fetchError, (int id), { return stringToNewUTF8(Module.pompletFetch.items.get(id).error); });
// Aborting makes a running fetch fail later, which then changes only an item that is no longer in
// the map.
EM_JS(void, fetchDrop, (int id), {
  const item = Module.pompletFetch.items.get(id);
  if (item.state === 0) item.ctl.abort();
  Module.pompletFetch.items.delete(id);
});
// With a base path of /data/list.json, the reference pics/a.png becomes /data/pics/a.png. The
// constructor throws on what it cannot parse, and that turns into an empty text.
EM_JS(char*, urlResolved, (const char* base, const char* reference), {
  try {
    return stringToNewUTF8(new URL(UTF8ToString(reference), UTF8ToString(base)).href);
  } catch (e) {
    return stringToNewUTF8("");
  }
});
EM_JS(char*, urlFilePath, (const char* url), {
  try {
    const u = new URL(UTF8ToString(url));
    if (u.protocol !== "file:" || (u.host && u.host !== "localhost")) return stringToNewUTF8("");
    const path = decodeURIComponent(u.pathname);
    // Checked after decoding, since %00 becomes a zero only then and would cut the C string short:
    // /a.txt%00.png would name /a.txt. A malformed escape throws and ends as an empty text too.
    return stringToNewUTF8(path.indexOf(String.fromCharCode(0)) < 0 ? path : "");
  } catch (e) {
    return stringToNewUTF8("");
  }
});

std::string taken(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

// Lower case, so HTTPS and https are one scheme. Without a colon the result is empty, which add()
// refuses.
std::string schemeOf(const std::string& url) {
  const size_t end = url.find(':');
  std::string s = end == std::string::npos ? std::string() : url.substr(0, end);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

}  // namespace

// The transfers under way in the page, on the one thread there is.
class Web::Worker {
 public:
  struct Held {
    std::shared_ptr<Transfer> t;
    int id = 0;  // 0: ended already (a file, or refused)
  };

  void add(std::shared_ptr<Transfer> t) {
    const std::string scheme = schemeOf(t->url);
    Held h{t, 0};
    if (scheme == "file") {
      // The outcome is stored at once but done stays false, so the caller still sees the request
      // complete in the frame loop like a fetched one.
      detail::readLocal(*t);
    } else if (scheme != "http" && scheme != "https") {
      detail::refuse(*t, "only http, https and file addresses are fetched");
    } else {
      h.id = fetchStart(t->url.c_str(), static_cast<double>(t->limits.maxBodyBytes), t->limits.totalTimeout * 1000);
    }
    held_.push_back(std::move(h));
  }

  size_t held() const { return held_.size(); }
  size_t finished() const {
    // The test for 0 must come first: map numbers start at 1, so asking fetchState() about 0 would
    // throw.
    return static_cast<size_t>(
        std::count_if(held_.begin(), held_.end(), [](const Held& h) { return h.id == 0 || fetchState(h.id) != 0; }));
  }

  // Waits, giving the browser its turn, until every transfer has ended.
  void settle() const {
    while (finished() < held_.size()) emscripten_sleep(1);
  }

  void handBack() {
    std::erase_if(held_, [](Held& h) {
      // Looked at before the outcome, so a request nobody holds any more costs neither a copy nor
      // a decode.
      if (h.t->cancelled) {
        if (h.id) fetchDrop(h.id);
        return true;
      }
      if (h.id) {
        const int state = fetchState(h.id);
        if (state == 0) return false;
        if (state == 1) {
          h.t->body.resize(static_cast<size_t>(fetchSize(h.id)));
          fetchTake(h.id, h.t->body.data());
        } else {
          h.t->error = "GET " + h.t->url + ": " + taken(fetchError(h.id));
        }
        // Only after the body or error has been copied out, since both live in the item.
        fetchDrop(h.id);
      }
      // Runs inside the frame here, as there is no other thread. done is set last, so the getters
      // open up only once picture and error are final.
      if (h.t->picture && h.t->error.empty()) detail::decodePicture(*h.t);
      h.t->done = true;
      return true;
    });
  }

  // Aborts what is still under way and empties the map, which would otherwise keep the items as
  // long as the page.
  ~Worker() {
    for (const Held& h : held_)
      if (h.id) fetchDrop(h.id);
  }

 private:
  std::vector<Held> held_;
};

Web::Web(Engine&) {}
Web::~Web() = default;

WebRequest Web::start(const std::string& url, bool picture, const std::filesystem::path& localFolder) {
  auto t = detail::newTransfer(url, picture, localFolder, limits_);
  if (!worker_) worker_ = std::make_shared<Worker>();
  worker_->add(t);
  return WebRequest(std::move(t));
}

size_t Web::pending() const { return worker_ ? worker_->held() : 0; }
size_t Web::finishedOffThread() const { return worker_ ? worker_->finished() : 0; }

void Web::settle() {
  if (worker_) worker_->settle();
}

void Web::beforeUpdate() {
  if (worker_) worker_->handBack();
}

std::string resolveUrl(const std::string& base, const std::string& reference) {
  return taken(urlResolved(base.c_str(), reference.c_str()));
}

std::filesystem::path filePathOf(const std::string& url) { return taken(urlFilePath(url.c_str())); }

}  // namespace plat
