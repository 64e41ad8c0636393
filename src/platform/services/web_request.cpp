/*
 * Does the part of a web request that does not depend on how the bytes travel: creating the
 * Transfer, checking and decoding pictures, reading file addresses and answering the caller.
 * WebRequest and the worker share one Transfer. The request side writes only its cancelled flag,
 * and the getters for text, picture and error return empty values until done is set, so a
 * half-filled result never shows.
 */
#include <algorithm>
#include <new>

#include "platform/base/read_file.h"
#include "platform/media/picture_size.h"
#include "platform/services/web_transfer.h"

namespace plat {

namespace detail {

std::shared_ptr<Transfer> newTransfer(const std::string& url, bool picture, const std::filesystem::path& localFolder,
                                      const WebLimits& limits) {
  auto t = std::make_shared<Transfer>();
  t->url = url;
  t->picture = picture;
  t->localFolder = localFolder;
  t->limits = limits;
  return t;
}

// One lasting empty string, so the getters can return a reference even when there is no transfer.
const std::string& emptyText() {
  static const std::string empty;
  return empty;
}

// The decode runs on the worker, so a large picture never costs a frame.
// The size in the header is checked first: a small file claiming a huge
// picture is refused before anything is allocated for it.
void decodePicture(Transfer& t) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(t.body.data());
  try {
    const PictureSize size = declaredPictureSize(bytes, t.body.size());
    // Both limits matter: with the defaults 4096x4096 passes the side check, but its 16777216
    // pixels exceed the 8388608 allowed. The product is taken in 64 bits because 65536x65536 would
    // wrap to 0 in 32.
    if (size.width > t.limits.maxPictureSide || size.height > t.limits.maxPictureSide ||
        uint64_t{size.width} * size.height > t.limits.maxPicturePixels) {
      t.error = "GET " + t.url + ": picture of " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                " is larger than allowed (" + std::to_string(t.limits.maxPictureSide) + " a side, " +
                std::to_string(t.limits.maxPicturePixels) + " pixels)";
      t.refused = true;
    } else {
      t.pic = decodeImage(std::vector<uint8_t>(bytes, bytes + t.body.size()));
    }
  } catch (const PictureTooLargeError& e) {
    t.error = "GET " + t.url + ": " + e.what();
    t.refused = true;
  } catch (const CodecError& e) {
    t.error = "GET " + t.url + ": not a picture that can be read (" + e.what() + ")";
  } catch (const std::bad_alloc&) {
    t.error = "GET " + t.url + ": out of memory while decoding the picture";
  }
  if (!t.error.empty()) t.pic = Picture{};
  // Swapping with a temporary releases the memory, which clear() need not do. After this, text()
  // of a picture request is empty.
  std::string().swap(t.body);
}

// Sets the error and the mark for a lasting refusal, but not done, which is left to the handover
// in the frame loop.
void refuse(Transfer& t, const std::string& why) {
  t.refused = true;
  t.error = "GET " + t.url + ": refused: " + why;
}

namespace {
// `path` is `folder` or below it; both are canonical.
bool inside(const std::filesystem::path& folder, const std::filesystem::path& path) {
  // Compares whole path components, so /data/pics holds /data/pics/a.png but not
  // /data/pics2/a.png, which a plain text prefix would let through. The folder itself does not
  // pass, because nothing of the path is left over.
  auto [f, p] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return f == folder.end() && p != path.end();
}
}  // namespace

// A file address is read here rather than by curl: only below the request's
// folder once `..` and links are resolved, and only a plain file, so a pipe
// or a device can never hold the worker.
void readLocal(Transfer& t) {
  if (t.localFolder.empty()) return refuse(t, "a file address where only http and https are allowed");
  const std::filesystem::path path = filePathOf(t.url);
  if (path.empty()) return refuse(t, "not a file on this machine");
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::canonical(t.localFolder, ec);
  if (ec) return refuse(t, "its folder " + t.localFolder.string() + " cannot be found");
  // Unlike canonical(), this accepts a path whose end does not exist. A missing file thus gets
  // past the kind check below and fails in readFile() as an ordinary error, not as a refusal.
  const std::filesystem::path where = std::filesystem::weakly_canonical(path, ec);
  if (ec || !inside(folder, where)) return refuse(t, "outside " + folder.string());
  const auto kind = std::filesystem::status(where, ec).type();
  if (kind != std::filesystem::file_type::regular && kind != std::filesystem::file_type::not_found)
    return refuse(t, where.string() + " is not a plain file");
  std::string why;
  // readFile checks again on the open file, never blocking on it.
  if (auto bytes = readFile(where, &why, t.limits.maxBodyBytes)) t.body = std::move(*bytes);
  else t.error = "GET " + t.url + ": " + why;
}


std::string encodeBytes(const std::string& text, bool keepSlash) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a byte above 127 could otherwise be negative and index outside the digits. A
  // space (0x20) becomes %20, and é in UTF-8 becomes %C3%A9.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved || (keepSlash && c == '/')) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string percentEncode(const std::string& text) { return encodeBytes(text, false); }

}  // namespace detail

using detail::emptyText;
using detail::Transfer;

// Moving empties the source, so its destructor has no transfer left to cancel.
WebRequest::WebRequest(WebRequest&& o) noexcept : t_(std::move(o.t_)) {}
WebRequest& WebRequest::operator=(WebRequest&& o) noexcept {
  // Without this check, assigning a request to itself would cancel its own transfer. Otherwise the
  // transfer held until now is cancelled before the new one is taken over.
  if (this != &o) {
    cancel();
    t_ = std::move(o.t_);
  }
  return *this;
}
WebRequest::~WebRequest() { cancel(); }

void WebRequest::cancel() {
  // Only raises a flag; the worker sees it and drops the transfer. One that is already done is
  // simply released.
  if (t_ && !t_->done) t_->cancelled = true;
  t_.reset();
}

bool WebRequest::done() const { return t_ && t_->done; }
const std::string& WebRequest::error() const { return done() ? t_->error : emptyText(); }
bool WebRequest::refused() const { return done() && t_->refused; }
// Needs no done(), as the address is set when the transfer is created.
const std::string& WebRequest::url() const { return t_ ? t_->url : emptyText(); }
const std::string& WebRequest::text() const { return done() ? t_->body : emptyText(); }
const Picture& WebRequest::picture() const {
  static const Picture none;
  return done() ? t_->pic : none;
}

WebRequest Web::getText(const std::string& url, const std::filesystem::path& localFolder) {
  return start(url, false, localFolder);
}
WebRequest Web::getPicture(const std::string& url, const std::filesystem::path& localFolder) {
  return start(url, true, localFolder);
}

std::string percentEncode(const std::string& text) { return detail::encodeBytes(text, false); }

std::string fileUrl(const std::filesystem::path& path) {
  std::error_code ec;
  // Made absolute and normalised first: with /data as the current folder, pics/../a b.png becomes
  // /data/a b.png and is written /data/a%20b.png. Slashes stay unencoded so that they still
  // separate folders.
  const std::filesystem::path abs = std::filesystem::absolute(path, ec).lexically_normal();
  return "file://" + detail::encodeBytes(abs.generic_string(), true);
}

}  // namespace plat
