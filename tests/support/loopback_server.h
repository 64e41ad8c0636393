#pragma once
// A web server on 127.0.0.1 for the tests, serving fixed bodies by path and
// misbehaving on purpose when told to: an error status, an answer that takes
// too long, a body cut short, a body without end, an answer held back until
// the test lets it go, a header of two megabytes. Also: frames with a little real time between them,
// since on a window's clock transfers take wall-clock time and frames do not wait.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/engine.h"

namespace testing_support {

class LoopbackServer {
 public:
  enum class Mode { Normal, ServerError, Slow, Truncated, Endless, Hold, HugeHeader };

  LoopbackServer() {
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    // One request a connection, so no idle connection keeps the server from stopping.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~LoopbackServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + path; }
  void serve(const std::string& path, std::string body, std::string type = "application/octet-stream") {
    std::lock_guard lock(m_);
    files_[path] = {std::move(body), std::move(type)};
  }
  void redirect(const std::string& path, std::string to) {
    std::lock_guard lock(m_);
    redirects_[path] = std::move(to);
  }
  void setMode(Mode mode) { mode_ = mode; }
  void release() { released_ = true; }
  int hits(const std::string& path) const {
    std::lock_guard lock(m_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  // Bytes handed to clients by the endless mode.
  size_t endlessBytes() const { return endlessBytes_; }

  // A port that nothing listens on (bound for a moment, then let go).
  static int deadPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  struct File {
    std::string body, type;
  };

  // Sleeps in short steps so that stopping the server never waits long.
  void pause(double seconds, const std::atomic<bool>* until = nullptr) {
    for (int i = 0; i < static_cast<int>(seconds * 100) && !stopping_ && !(until && *until); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

  void answer(const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.matches[1];
    File file;
    {
      std::lock_guard lock(m_);
      ++hits_[path];
      if (auto r = redirects_.find(path); r != redirects_.end()) {
        res.set_redirect(r->second);
        return;
      }
      auto it = files_.find(path);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      file = it->second;
    }
    switch (mode_.load()) {
      case Mode::Normal:
        break;
      case Mode::ServerError:
        res.status = 500;
        res.set_content("internal error", "text/plain");
        return;
      case Mode::Slow:
        pause(3);
        break;
      case Mode::Hold:
        pause(10, &released_);
        break;
      case Mode::HugeHeader:
        res.set_header("X-Padding", std::string(size_t{2} << 20, 'p'));
        break;
      case Mode::Truncated: {
        // Promises the whole body and closes after half of it.
        const std::string half = file.body.substr(0, file.body.size() / 2);
        res.set_content_provider(file.body.size(), file.type, [half](size_t offset, size_t, httplib::DataSink& sink) {
          if (offset == 0) sink.write(half.data(), half.size());
          return offset == 0;
        });
        return;
      }
      case Mode::Endless:
        res.set_chunked_content_provider(file.type, [this](size_t, httplib::DataSink& sink) {
          static const std::string chunk(64 * 1024, 'x');
          if (stopping_ || endlessBytes_ > (size_t{512} << 20)) return false;
          endlessBytes_ += chunk.size();
          return sink.write(chunk.data(), chunk.size());
        });
        return;
    }
    res.set_content(file.body, file.type);
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex m_;
  std::map<std::string, File> files_;
  std::map<std::string, std::string> redirects_;
  std::map<std::string, int> hits_;
  std::atomic<Mode> mode_{Mode::Normal};
  std::atomic<bool> released_{false};
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> endlessBytes_{0};
};

// Frames of `dt` game time, each followed by a millisecond of real time,
// until `done` holds; gives up (a failure) after `maxFrames` frames.
inline ::testing::AssertionResult pumpUntil(plat::Engine& e, const std::function<bool()>& done, int maxFrames = 8000,
                                            double dt = 1.0 / 60.0) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return ::testing::AssertionSuccess();
    e.frame(dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (done()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "still waiting after " << maxFrames << " frames";
}

}  // namespace testing_support
