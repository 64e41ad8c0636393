// Ogg Vorbis through the reference decoder, which checks every page's
// checksum and sequence: a corrupt or missing page is a CodecError, never
// noise played without a word.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/base/read_file.h"

namespace plat::audio_detail {
namespace {

// Where the decoder's bytes come from: a buffer or an open file.
struct ByteSource {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  size_t at = 0;
  std::FILE* file = nullptr;
  ~ByteSource() {
    if (file) std::fclose(file);
  }
};

size_t readBytes(void* dst, size_t size, size_t count, void* source) {
  auto& s = *static_cast<ByteSource*>(source);
  if (s.file) return std::fread(dst, size, count, s.file);
  if (size == 0 || s.at >= s.bytes->size()) return 0;
  const size_t n = std::min(count, (s.bytes->size() - s.at) / size);
  std::memcpy(dst, s.bytes->data() + s.at, n * size);
  s.at += n * size;
  return n;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
  auto& s = *static_cast<ByteSource*>(source);
  if (s.file) return fseeko(s.file, static_cast<off_t>(offset), whence);
  const auto size = static_cast<ogg_int64_t>(s.bytes->size());
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s.at) : size;
  if (offset < -base || offset > size - base) return -1;
  s.at = static_cast<size_t>(base + offset);
  return 0;
}

long tellBytes(void* source) {
  auto& s = *static_cast<ByteSource*>(source);
  if (s.file) return static_cast<long>(ftello(s.file));
  return static_cast<long>(s.at);
}

const ov_callbacks kCallbacks{readBytes, seekBytes, nullptr, tellBytes};

std::string errorText(long code) {
  switch (code) {
    case OV_HOLE: return "a page is corrupt or missing";
    case OV_EREAD: return "cannot read the data";
    case OV_ENOTVORBIS: return "not Ogg Vorbis data";
    case OV_EBADHEADER: return "its headers are corrupt";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_ENOTAUDIO: return "not audio";
    case OV_EBADPACKET: return "a packet is corrupt";
    case OV_EBADLINK: return "a link of the stream is corrupt";
    case OV_ENOSEEK: return "the data cannot be searched";
    default: return "undecodable Ogg Vorbis data (error " + std::to_string(code) + ")";
  }
}

}  // namespace

struct VorbisReader::State {
  ByteSource source;
  OggVorbis_File file{};
  bool open = false;
  ~State() {
    if (open) ov_clear(&file);
  }
};

VorbisReader::VorbisReader(std::unique_ptr<State> state) : state_(std::move(state)) {
  OggVorbis_File* vf = &state_->file;
  const int opened = ov_open_callbacks(&state_->source, vf, nullptr, 0, kCallbacks);
  // On failure ov_open_callbacks has freed what it took, but not the source.
  if (opened != 0) throw CodecError(errorText(opened));
  state_->open = true;
  if (ov_streams(vf) != 1) throw CodecError("chained Ogg streams are not supported");
  const vorbis_info* vi = ov_info(vf, 0);
  if (!vi) throw CodecError("its headers are corrupt");
  const ogg_int64_t total = ov_pcm_total(vf, 0);
  if (total < 0) throw CodecError("its length cannot be found");
  info_.channels = vi->channels;
  info_.rate = vi->rate;
  info_.frames = total;
  checkSoundLayout(info_.channels, info_.rate, 0);
  if (total == 0) throw CodecError("Ogg Vorbis stream holds no sound");
}

VorbisReader::~VorbisReader() = default;

std::unique_ptr<VorbisReader> VorbisReader::fromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  auto state = std::make_unique<State>();
  state->source.bytes = std::move(bytes);
  return std::unique_ptr<VorbisReader>(new VorbisReader(std::move(state)));
}

std::unique_ptr<VorbisReader> VorbisReader::fromFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw CodecError("cannot open " + path.string() + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw CodecError(path.string() + " is not a regular file");
  }
  auto state = std::make_unique<State>();
  state->source.file = ::fdopen(fd, "rb");
  if (!state->source.file) {
    ::close(fd);
    throw CodecError("cannot open " + path.string());
  }
  return std::unique_ptr<VorbisReader>(new VorbisReader(std::move(state)));
}

size_t VorbisReader::read(float* out, size_t frames) {
  size_t done = 0;
  const auto channels = static_cast<size_t>(info_.channels);
  while (done < frames) {
    float** pcm = nullptr;
    int link = 0;
    const int want = static_cast<int>(std::min<size_t>(frames - done, 4096));
    const long got = ov_read_float(&state_->file, &pcm, want, &link);
    if (got == 0) break;
    if (got < 0) throw CodecError(errorText(got));
    if (link != 0) throw CodecError("chained Ogg streams are not supported");
    for (long i = 0; i < got; ++i)
      for (size_t c = 0; c < channels; ++c) out[(done + static_cast<size_t>(i)) * channels + c] = pcm[c][i];
    done += static_cast<size_t>(got);
  }
  read_ += static_cast<int64_t>(done);
  // A lost last page leaves no gap to notice: the length tells.
  if (done < frames && read_ != info_.frames) throw CodecError("the stream ends early (a page is corrupt or missing)");
  return done;
}

void VorbisReader::rewind() {
  if (const int r = ov_pcm_seek(&state_->file, 0); r != 0) throw CodecError(errorText(r));
  read_ = 0;
}

namespace {

struct Sync {
  ogg_sync_state s;
  Sync() { ogg_sync_init(&s); }
  ~Sync() { ogg_sync_clear(&s); }
  Sync(const Sync&) = delete;
  Sync& operator=(const Sync&) = delete;
};

struct Stream {
  ogg_stream_state s;
  explicit Stream(int serial) { ogg_stream_init(&s, serial); }
  ~Stream() { ogg_stream_clear(&s); }
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
};

// Hands the bytes to libogg, which keeps its own copy.
void feed(Sync& sync, std::string_view bytes) {
  char* buffer = ogg_sync_buffer(&sync.s, static_cast<long>(bytes.size()));
  if (!buffer && !bytes.empty()) throw CodecError("out of memory");
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  ogg_sync_wrote(&sync.s, static_cast<long>(bytes.size()));
}

// Whole pages from the start of the bytes, each with the right checksum,
// of one stream and in order. Stops at a page the bytes end inside of: the
// caller knows whether that is the file's end.
class PageWalk {
 public:
  explicit PageWalk(std::string_view bytes) { feed(sync_, bytes); }
  // The next whole page, or false at the end of the bytes.
  bool next(ogg_page& page) {
    const long n = ogg_sync_pageseek(&sync_.s, &page);
    if (n == 0) return false;
    if (n < 0) throw CodecError("the page at byte " + std::to_string(at_) + " is corrupt");
    if (serial_ < 0) serial_ = ogg_page_serialno(&page);
    if (ogg_page_serialno(&page) != serial_)
      throw CodecError("more than one stream (at byte " + std::to_string(at_) + ")");
    if (ogg_page_pageno(&page) != sequence_ + 1)
      throw CodecError("a page is missing before byte " + std::to_string(at_));
    sequence_ = ogg_page_pageno(&page);
    at_ += static_cast<size_t>(n);
    return true;
  }
  size_t at() const { return at_; }  // the end of the last whole page
  long serial() const { return serial_; }
  long sequence() const { return sequence_; }

 private:
  Sync sync_;
  size_t at_ = 0;
  long serial_ = -1, sequence_ = -1;
};

// A stream's three headers as the decoder judged them. Every sound of the
// game shares one set, and unpacking its codebooks is most of a load check:
// a set already judged is not unpacked again.
struct Judged {
  std::string packets;  // the three, each after its length and start flag
  int error = 0;        // the decoder's code when refused
  vorbis_info info{};   // when not
  Judged() { vorbis_info_init(&info); }
  ~Judged() { vorbis_info_clear(&info); }
  Judged(const Judged&) = delete;
  Judged& operator=(const Judged&) = delete;
};

std::string keyOf(const std::vector<std::string>& packets, const std::vector<bool>& starts) {
  std::string key;
  for (size_t i = 0; i < packets.size(); ++i) {
    key += std::to_string(packets[i].size()) + (starts[i] ? "s" : "-");
    key += packets[i];
  }
  return key;
}

// The decoder's verdict on header packets in the order it reads them: the
// first must be an identification header, a refusal of it counts as corrupt.
void judge(Judged& j, const std::vector<std::string>& packets, const std::vector<bool>& starts) {
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  for (size_t i = 0; i < packets.size() && j.error == 0; ++i) {
    ogg_packet op{};
    op.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(packets[i].data()));
    op.bytes = static_cast<long>(packets[i].size());
    op.b_o_s = starts[i] ? 1 : 0;
    const int r = vorbis_synthesis_headerin(&j.info, &comment, &op);
    if (r != 0) j.error = i == 0 ? OV_EBADHEADER : r;
  }
  vorbis_comment_clear(&comment);
}

std::shared_ptr<const Judged> judged(const std::vector<std::string>& packets, const std::vector<bool>& starts) {
  static std::mutex lock;
  static std::vector<std::shared_ptr<const Judged>> known;  // a few sets at most
  constexpr size_t kKeep = 8;
  std::string key = keyOf(packets, starts);
  const std::lock_guard<std::mutex> hold(lock);
  for (const auto& j : known)
    if (j->packets == key) return j;
  auto j = std::make_shared<Judged>();
  j->packets = std::move(key);
  judge(*j, packets, starts);
  if (known.size() == kKeep) known.erase(known.begin());
  known.push_back(j);
  return j;
}

// What the pages up to the first sound page tell, as the decoder reads
// them. nullopt when the bytes end first and are not the whole file.
struct Start {
  std::shared_ptr<const Judged> headers;
  int64_t offset;  // the stream's time at its first sample
};

// The pages one after the other, as a walk found them.
class Pages {
 public:
  explicit Pages(const std::vector<ogg_page>& pages) : pages_(pages) {}
  bool next(ogg_page& page) {
    if (at_ == pages_.size()) return false;
    page = pages_[at_++];
    return true;
  }

 private:
  const std::vector<ogg_page>& pages_;
  size_t at_ = 0;
};

std::optional<Start> readStart(const std::vector<ogg_page>& pages, bool whole) {
  Pages walk(pages);
  ogg_page page;
  if (!walk.next(page)) {
    if (whole) throw CodecError(errorText(OV_ENOTVORBIS));
    return std::nullopt;
  }
  if (!ogg_page_bos(&page)) throw CodecError(errorText(OV_ENOTVORBIS));
  Stream stream(ogg_page_serialno(&page));
  ogg_stream_pagein(&stream.s, &page);
  std::vector<std::string> packets;
  std::vector<bool> starts;
  // The decoder's verdict on the headers taken so far comes first.
  auto refusal = [&](int code) {
    const int first = judged(packets, starts)->error;
    return CodecError(errorText(first != 0 ? first : code));
  };
  auto take = [&](const ogg_packet& op) {
    packets.emplace_back(reinterpret_cast<const char*>(op.packet), static_cast<size_t>(op.bytes));
    starts.push_back(op.b_o_s != 0);
  };
  ogg_packet op;
  if (ogg_stream_packetout(&stream.s, &op) <= 0 || !vorbis_synthesis_idheader(&op)) {
    if (!walk.next(page)) {
      if (!whole) return std::nullopt;
      throw CodecError(errorText(OV_ENOTVORBIS));
    }
    // A second first page of the same stream.
    throw CodecError(errorText(ogg_page_bos(&page) ? OV_EBADHEADER : OV_ENOTVORBIS));
  }
  take(op);
  // The decoder always reads the page after the first.
  if (!walk.next(page)) {
    if (!whole) return std::nullopt;
    throw refusal(OV_ENOTVORBIS);
  }
  ogg_stream_pagein(&stream.s, &page);
  while (packets.size() < 3) {
    const int r = ogg_stream_packetout(&stream.s, &op);
    if (r < 0) throw refusal(OV_EBADHEADER);
    if (r > 0) {
      take(op);
      continue;
    }
    if (!walk.next(page)) {
      if (!whole) return std::nullopt;
      throw refusal(OV_EBADHEADER);
    }
    ogg_stream_pagein(&stream.s, &page);
  }
  std::shared_ptr<const Judged> headers = judged(packets, starts);
  if (headers->error != 0) throw CodecError(errorText(headers->error));
  // Where the stream's time starts: the first page that gives a granule
  // position, less the samples of the packets up to it.
  int64_t accumulated = 0;
  long last = -1;
  for (;;) {
    if (!walk.next(page)) {
      if (!whole) return std::nullopt;
      break;
    }
    if (ogg_page_bos(&page)) break;
    ogg_stream_pagein(&stream.s, &page);
    while (const int r = ogg_stream_packetout(&stream.s, &op)) {
      if (r < 0) continue;
      const long block = vorbis_packet_blocksize(const_cast<vorbis_info*>(&headers->info), &op);
      if (block < 0) continue;
      if (last != -1) accumulated += (last + block) >> 2;
      last = block;
    }
    if (ogg_page_granulepos(&page) != -1) {
      accumulated = ogg_page_granulepos(&page) - accumulated;
      break;
    }
  }
  return Start{std::move(headers), std::max<int64_t>(accumulated, 0)};
}

VorbisInfo infoOf(const Start& start, const ogg_page& lastPage, size_t lastAt) {
  if (!ogg_page_eos(&lastPage))
    throw CodecError("the data is truncated at byte " +
                     std::to_string(lastAt + static_cast<size_t>(lastPage.header_len + lastPage.body_len)) +
                     ": its last page does not end the stream");
  VorbisInfo info;
  info.channels = start.headers->info.channels;
  info.rate = start.headers->info.rate;
  info.frames = std::max<int64_t>(std::max<int64_t>(ogg_page_granulepos(&lastPage), 0) - start.offset, 0);
  checkSoundLayout(info.channels, info.rate, 0);
  if (info.frames == 0) throw CodecError("Ogg Vorbis stream holds no sound");
  return info;
}

// Where the last page starts in the bytes when it ends exactly at their end.
std::optional<size_t> lastPageIn(std::string_view tail) {
  for (size_t p = tail.size() < 27 ? 0 : tail.size() - 27 + 1; p-- > 0;) {
    if (tail.compare(p, 4, "OggS") != 0) continue;
    const size_t segments = static_cast<unsigned char>(tail[p + 26]);
    if (p + 27 + segments > tail.size()) continue;
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += static_cast<unsigned char>(tail[p + 27 + i]);
    if (p + length == tail.size()) return p;
  }
  return std::nullopt;
}

}  // namespace

VorbisInfo checkVorbis(std::string_view bytes) {
  // Every page first, as the decoder will meet them; then the headers.
  PageWalk all(bytes);
  std::vector<ogg_page> pages;  // each points into `all`, which lives on
  for (ogg_page page; all.next(page);) pages.push_back(page);
  if (all.at() != bytes.size()) throw CodecError("the data is truncated at byte " + std::to_string(all.at()));
  const Start start = *readStart(pages, true);
  const ogg_page& last = pages.back();
  return infoOf(start, last, bytes.size() - static_cast<size_t>(last.header_len + last.body_len));
}

std::optional<VorbisInfo> checkVorbisEnds(std::string_view head, std::string_view tail, uint64_t size) {
  // The head's pages first: a fault there is the first the whole file has.
  PageWalk pages(head);
  std::vector<ogg_page> headPages;  // each points into `pages`, which lives on
  for (ogg_page page; pages.next(page);) headPages.push_back(page);
  const std::optional<size_t> p = lastPageIn(tail);
  if (!p) return std::nullopt;
  const uint64_t at = size - tail.size() + *p;
  if (at < pages.at()) return std::nullopt;
  Sync sync;
  feed(sync, tail.substr(*p));
  ogg_page last;
  if (ogg_sync_pageseek(&sync.s, &last) != static_cast<long>(tail.size() - *p)) return std::nullopt;
  // Of the same stream, after the head's pages, with room for the pages
  // between: those are checked when the sound is read.
  if (ogg_page_serialno(&last) != pages.serial()) return std::nullopt;
  const long between = ogg_page_pageno(&last) - pages.sequence() - 1;
  if (between < 0 || (between == 0) != (at == pages.at())) return std::nullopt;
  // Any other fault comes after every page of the file is checked.
  try {
    const std::optional<Start> start = readStart(headPages, false);
    if (!start) return std::nullopt;
    return infoOf(*start, last, static_cast<size_t>(at));
  } catch (const CodecError&) {
    return std::nullopt;
  }
}

bool looksLikeVorbis(std::string_view bytes) {
  return bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0;
}

}  // namespace plat::audio_detail
