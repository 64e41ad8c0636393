#pragma once
// Web requests for text and for pictures (http, https and file addresses).
// A file address is read only when the request names the folder it may come
// from (the shipped data's own), and only if it is a plain file there: an
// address from downloaded data reaches the web and nothing else.
// Transfers run on a worker thread; a request becomes done only in the frame
// loop, on the main thread, so a routine that polls it sees it change between
// its own steps and nowhere else. In a window a transfer never holds up a
// frame. On the fixed-step clock (EngineConfig::fixedStep) the next frame
// waits until every transfer started before it has ended or hit its limits,
// so it is done in that frame, whatever the machine's speed.
//
//   plat::WebRequest req = engine().service<plat::Web>().getText(url);
//   while (!req.done()) co_await plat::wait(0);
//   if (!req.error().empty()) ...
//
// Dropping the request (its routine ended with its component) cancels the
// transfer; nothing is called afterwards.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/media/image_codec.h"

namespace plat {

// What a single request may cost. A server that is down, slow or lying
// costs at most these before the request fails with a text saying why.
struct WebLimits {
  double connectTimeout = 10;  // seconds to reach the server
  double totalTimeout = 30;    // seconds for the whole transfer
  size_t maxBodyBytes = size_t{8} << 20;
  long maxRedirects = 5;
  // Pictures larger than this are refused from their header, before decoding.
  uint32_t maxPictureSide = 4096;
  uint64_t maxPicturePixels = uint64_t{4096} * 2048;
};

namespace detail {
struct Transfer;
}

class WebRequest {
 public:
  WebRequest() = default;
  WebRequest(WebRequest&&) noexcept;
  WebRequest& operator=(WebRequest&&) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();

  bool valid() const { return static_cast<bool>(t_); }
  // Set in the frame loop once the transfer has ended, one way or another.
  bool done() const;
  // Empty on success; otherwise what failed, with the address.
  const std::string& error() const;
  // Asking again cannot help: the address itself may not be fetched (not
  // http or https, a file outside the request's folder or not a plain file,
  // a redirect to such), or its picture is beyond the size limits. A body
  // that is no picture may be a network's sign-in page, and is not refused.
  bool refused() const;
  const std::string& url() const;
  // The whole body (text requests).
  const std::string& text() const;
  // The decoded picture (picture requests).
  const Picture& picture() const;

 private:
  friend class Web;
  explicit WebRequest(std::shared_ptr<detail::Transfer> t) : t_(std::move(t)) {}
  void cancel();
  std::shared_ptr<detail::Transfer> t_;
};

class Web : public Service {
 public:
  explicit Web(Engine& engine);
  ~Web() override;

  // `localFolder`: where a file address may lead; empty, nowhere.
  WebRequest getText(const std::string& url, const std::filesystem::path& localFolder = {});
  // A PNG or JPEG, decoded off the main thread; anything else, or a picture
  // beyond the limits, is a failed request.
  WebRequest getPicture(const std::string& url, const std::filesystem::path& localFolder = {});

  // Applies to requests made after the call.
  void setLimits(const WebLimits& limits) { limits_ = limits; }
  const WebLimits& limits() const { return limits_; }
  // Transfers started and not yet handed back or cancelled.
  size_t pending() const;
  // Transfers the worker has finished that the next frame hands back.
  size_t finishedOffThread() const;

  void settle() override;
  void beforeUpdate() override;

 private:
  class Worker;
  WebRequest start(const std::string& url, bool picture, const std::filesystem::path& localFolder);

  WebLimits limits_;
  // Started with the first request; shared with its thread, which a stuck
  // transfer may keep running after the Web is gone.
  std::shared_ptr<Worker> worker_;
};

// Percent-encodes every byte but the unreserved ones (A-Z a-z 0-9 - . _ ~),
// for putting a text from outside into an address.
std::string percentEncode(const std::string& text);

// `reference` read against `base` as a browser would ("pics/a.png" beside
// the base's file, "/x" from its root, a full address as it stands).
// Empty when either cannot be read as an address.
std::string resolveUrl(const std::string& base, const std::string& reference);

// A file address for a local path (made absolute).
std::string fileUrl(const std::filesystem::path& path);

// The local path a file address names (decoded); empty when `url` is no file
// address on this machine.
std::filesystem::path filePathOf(const std::string& url);

}  // namespace plat
