#include "platform/services/web.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/read_file.h"
#include "platform/media/picture_size.h"
#include "platform/services/curl/curl_library.h"
#include "platform/services/web_transfer.h"

namespace plat {

namespace {

using detail::Transfer;

// The address's scheme in lower case; empty when it names none. One curl
// cannot parse (a file address with a host) still has its scheme.
std::string schemeOf(const CurlLibrary& c, const std::string& url) {
  std::string out;
  CURLU* u = c.url();
  char* text = nullptr;
  if (u && c.url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
      c.url_get(u, CURLUPART_SCHEME, &text, 0) == CURLUE_OK)
    out = text;
  else if (const auto end = url.find("://"); end != std::string::npos)
    out = url.substr(0, end);
  c.free(text);
  c.url_cleanup(u);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return out;
}

}  // namespace

// How long quitting waits for the worker to see it; a worker stuck longer
// is left to end by itself, holding what it uses.
constexpr auto kStopWait = std::chrono::seconds(2);

class Web::Worker {
 public:
  Worker() : c_(curlLibrary(&why_)) {}
  // Shared with the thread, so it outlives a Web that stopped waiting for it.
  static std::shared_ptr<Worker> launch() {
    auto w = std::make_shared<Worker>();
    if (!w->c_) return w;  // every request fails at once, naming why
    // The PNG reader is set up here, on the main thread, so the worker's
    // decodes find it ready instead of setting it up alongside a main-thread load.
    IMG_Init(IMG_INIT_PNG);
    w->multi_ = w->c_->multi_init();
    w->thread_ = std::thread([self = w] { self->run(); });
    return w;
  }
  void stop() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(m_);
    stop_ = true;
    // Under the lock: the thread cannot see stop_ and free the handle before this.
    c_->multi_wakeup(multi_);
    const bool exited = settled_.wait_for(lock, kStopWait, [this] { return exited_; });
    lock.unlock();
    if (exited) {
      thread_.join();
    } else {
      thread_.detach();
      log::error("The web worker is stuck in a transfer; quitting without it");
    }
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void add(std::shared_ptr<Transfer> t) {
    if (!c_) {
      t->error = "GET " + t->url + ": " + why_;
      std::lock_guard lock(m_);
      ++held_;
      finished_.push_back(std::move(t));
      return;
    }
    {
      std::lock_guard lock(m_);
      incoming_.push_back(std::move(t));
      ++held_;
    }
    c_->multi_wakeup(multi_);
  }
  void wake() {
    if (c_) c_->multi_wakeup(multi_);
  }
  std::vector<std::shared_ptr<Transfer>> takeFinished() {
    std::lock_guard lock(m_);
    held_ -= finished_.size();
    return std::exchange(finished_, {});
  }
  size_t held() const {
    std::lock_guard lock(m_);
    return held_;
  }
  size_t finishedCount() const {
    std::lock_guard lock(m_);
    return finished_.size();
  }
  // Waits until every transfer held has finished or, cancelled, been let go;
  // curl's own timeouts bound the wait.
  void settle() {
    if (!c_) return;
    c_->multi_wakeup(multi_);  // a cancelled transfer is dropped without waiting out a poll
    std::unique_lock lock(m_);
    settled_.wait(lock, [this] { return finished_.size() == held_; });
  }

 private:
  struct Active {
    std::shared_ptr<Transfer> t;
    char errbuf[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    bool inHeader = true;  // the answer's header has not ended yet
  };

  static size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) a->inHeader = true;  // a redirect's next answer
    else if (line == "\r\n" || line == "\n") a->inHeader = false;
    return line.size();
  }

  // curl refuses a header over its limit as if memory had run out (newer
  // versions as a receive error or "too large"); it is the server's fault.
  static bool headerTooLarge(const Active& a, CURLcode code) {
    if (!a.inHeader) return false;
    constexpr auto kTooLarge = static_cast<CURLcode>(100);  // CURLE_TOO_LARGE, from curl 8.6
    if (code == CURLE_OUT_OF_MEMORY || code == kTooLarge) return true;
    std::string why(a.errbuf);
    std::transform(why.begin(), why.end(), why.begin(), [](unsigned char c) { return std::tolower(c); });
    return code == CURLE_RECV_ERROR && why.find("header") != std::string::npos;
  }

  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    const size_t n = size * count;
    if (a->t->cancelled || a->t->body.size() + n > a->t->limits.maxBodyBytes) {
      a->tooLarge = !a->t->cancelled;
      return 0;  // ends the transfer with a write error
    }
    a->t->body.append(data, n);
    return n;
  }

  void begin(std::shared_ptr<Transfer> t) {
    const std::string scheme = schemeOf(*c_, t->url);
    if (scheme == "file" || (!scheme.empty() && scheme != "http" && scheme != "https")) {
      if (scheme == "file") readLocal(*t);
      else refuse(*t, "only http and https addresses are fetched");
      if (!t->error.empty()) std::string().swap(t->body);
      else if (t->picture) decodePicture(*t);
      finish(std::move(t));
      return;
    }
    CURL* easy = c_->easy_init();
    if (!easy) {
      t->error = "GET " + t->url + ": could not start a transfer";
      finish(std::move(t));
      return;
    }
    auto a = std::make_unique<Active>();
    a->t = std::move(t);
    const WebLimits& l = a->t->limits;
    c_->easy_setopt(easy, CURLOPT_URL, a->t->url.c_str());
    // Curl goes to the web only, and so does every redirect; files are read in readLocal.
    c_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    c_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    c_->easy_setopt(easy, CURLOPT_MAXREDIRS, l.maxRedirects);
    c_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(l.connectTimeout * 1000));
    c_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(l.totalTimeout * 1000));
    c_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(l.maxBodyBytes));
    c_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    c_->easy_setopt(easy, CURLOPT_USERAGENT, "pomplet");
    c_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::onBody);
    c_->easy_setopt(easy, CURLOPT_WRITEDATA, a.get());
    c_->easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Worker::onHeader);
    c_->easy_setopt(easy, CURLOPT_HEADERDATA, a.get());
    c_->easy_setopt(easy, CURLOPT_ERRORBUFFER, a->errbuf);
    c_->multi_add_handle(multi_, easy);
    active_.emplace(easy, std::move(a));
  }

  void complete(CURL* easy, CURLcode code) {
    auto it = active_.find(easy);
    if (it == active_.end()) return;
    std::unique_ptr<Active> a = std::move(it->second);
    active_.erase(it);
    long status = 0;
    c_->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    c_->multi_remove_handle(multi_, easy);
    c_->easy_cleanup(easy);

    Transfer& t = *a->t;
    if (a->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      t.error = "GET " + t.url + ": the body is larger than " + std::to_string(t.limits.maxBodyBytes) + " bytes";
    } else if (headerTooLarge(*a, code)) {
      t.error = "GET " + t.url + ": the response header is too large";
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL) {
      // Only a redirect can get here: the address itself was http or https.
      refuse(t, std::string(c_->easy_strerror(code)) + (a->errbuf[0] ? std::string(" (") + a->errbuf + ")" : ""));
    } else if (code != CURLE_OK) {
      t.error = "GET " + t.url + ": " + c_->easy_strerror(code);
      if (a->errbuf[0]) t.error += std::string(" (") + a->errbuf + ")";
    } else if (status >= 400) {
      t.error = "GET " + t.url + ": the server answered HTTP " + std::to_string(status);
    }
    if (!t.error.empty()) std::string().swap(t.body);
    else if (t.picture) decodePicture(t);
    finish(std::move(a->t));
  }

  void finish(std::shared_ptr<Transfer> t) {
    {
      std::lock_guard lock(m_);
      finished_.push_back(std::move(t));
    }
    settled_.notify_all();
  }

  void dropCancelled() {
    for (auto it = active_.begin(); it != active_.end();) {
      if (it->second->t->cancelled) {
        c_->multi_remove_handle(multi_, it->first);
        c_->easy_cleanup(it->first);
        it = active_.erase(it);
        {
          std::lock_guard lock(m_);
          --held_;
        }
        settled_.notify_all();
      } else {
        ++it;
      }
    }
  }

  void run() {
    for (;;) {
      std::vector<std::shared_ptr<Transfer>> fresh;
      {
        std::lock_guard lock(m_);
        if (stop_) break;
        fresh.swap(incoming_);
      }
      for (auto& t : fresh) begin(std::move(t));
      dropCancelled();
      int running = 0;
      c_->multi_perform(multi_, &running);
      while (CURLMsg* msg = c_->multi_info_read(multi_, &running))
        if (msg->msg == CURLMSG_DONE) complete(msg->easy_handle, msg->data.result);
      c_->multi_poll(multi_, nullptr, 0, 200, nullptr);
    }
    for (auto& [easy, active] : active_) {
      c_->multi_remove_handle(multi_, easy);
      c_->easy_cleanup(easy);
    }
    active_.clear();
    c_->multi_cleanup(multi_);
    // A failed decode leaves SDL's error text in this thread's storage.
    SDL_TLSCleanup();
    {
      std::lock_guard lock(m_);
      exited_ = true;
    }
    settled_.notify_all();
  }

  std::string why_;
  const CurlLibrary* c_;
  mutable std::mutex m_;
  std::condition_variable settled_;
  std::vector<std::shared_ptr<Transfer>> incoming_, finished_;
  size_t held_ = 0;
  bool stop_ = false;
  bool exited_ = false;
  CURLM* multi_ = nullptr;
  std::map<CURL*, std::unique_ptr<Active>> active_;  // worker thread only
  std::thread thread_;
};

Web::Web(Engine&) {}
Web::~Web() {
  if (worker_) worker_->stop();
}

WebRequest Web::start(const std::string& url, bool picture, const std::filesystem::path& localFolder) {
  auto t = detail::newTransfer(url, picture, localFolder, limits_);
  if (!worker_) worker_ = Worker::launch();
  worker_->add(t);
  return WebRequest(std::move(t));
}

size_t Web::pending() const { return worker_ ? worker_->held() : 0; }
size_t Web::finishedOffThread() const { return worker_ ? worker_->finishedCount() : 0; }

void Web::settle() {
  if (worker_) worker_->settle();
}

void Web::beforeUpdate() {
  if (!worker_) return;
  // A transfer cancelled while the worker finished it is simply let go.
  for (auto& t : worker_->takeFinished())
    if (!t->cancelled) t->done = true;
}

std::string resolveUrl(const std::string& base, const std::string& reference) {
  const CurlLibrary* c = curlLibrary();
  if (!c) return {};
  CURLU* u = c->url();
  if (!u) return {};
  std::string out;
  char* text = nullptr;
  if (c->url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      c->url_set(u, CURLUPART_URL, reference.c_str(), 0) == CURLUE_OK &&
      c->url_get(u, CURLUPART_URL, &text, 0) == CURLUE_OK) {
    out = text;
  }
  c->free(text);
  c->url_cleanup(u);
  return out;
}

std::filesystem::path filePathOf(const std::string& url) {
  const CurlLibrary* c = curlLibrary();
  if (!c || schemeOf(*c, url) != "file") return {};
  CURLU* u = c->url();
  if (!u) return {};
  std::string out;
  char* host = nullptr;
  char* path = nullptr;
  if (c->url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    c->url_get(u, CURLUPART_HOST, &host, 0);
    const bool here = !host || !*host || std::string(host) == "localhost";
    if (here && c->url_get(u, CURLUPART_PATH, &path, CURLU_URLDECODE) == CURLUE_OK) out = path;
  }
  c->free(host);
  c->free(path);
  c->url_cleanup(u);
  if (out.find('\0') != std::string::npos) return {};
  return out;
}

}  // namespace plat
