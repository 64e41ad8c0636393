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
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/base/read_file.h"

namespace plat::audio_detail {
namespace {

// Where the decoder's bytes come from: a buffer or an open file.
struct ByteSource {
  // Shared, so the data lives as long as a reader needs it. Used with `at` when `file` is null.
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  size_t at = 0;
  std::FILE* file = nullptr;
  ~ByteSource() {
    if (file) std::fclose(file);
  }
};

// Follows fread: the result counts whole items, and 0 means the end. With 100 bytes left, a
// request for 4096 items of size 1 copies 100 and returns 100.
size_t readBytes(void* dst, size_t size, size_t count, void* source) {
  auto& s = *static_cast<ByteSource*>(source);
  if (s.file) return std::fread(dst, size, count, s.file);
  if (size == 0 || s.at >= s.bytes->size()) return 0;
  const size_t n = std::min(count, (s.bytes->size() - s.at) / size);
  std::memcpy(dst, s.bytes->data() + s.at, n * size);
  s.at += n * size;
  return n;
}

// Follows fseek: 0 on success, -1 when the target lies outside the data. The bounds are compared
// before adding, so a huge offset cannot overflow. With 100 bytes and at = 40, SEEK_CUR accepts
// -40 to 60; landing on 100 is allowed, and the next read returns 0.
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

// The close callback is null, so ov_clear leaves the source alone and ByteSource closes the file
// itself.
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

// Ties the decoder to its source. The destructor body runs before the members go, so ov_clear
// still finds the source alive. `open` keeps ov_clear away from a decoder that never opened.
struct VorbisReader::State {
  ByteSource source;
  OggVorbis_File file{};
  bool open = false;
  ~State() {
    if (open) ov_clear(&file);
  }
};

// Opens the stream and fills info_. Any throw here destroys state_, which frees the decoder and
// closes the file.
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
  // Seconds are passed as 0 because the length is not limited here: long streams are allowed and
  // read piece by piece.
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
  // O_NONBLOCK keeps the open from hanging on a pipe that has no writer. The type is then checked
  // on the open descriptor, so it is the opened file that is judged, not whatever the path names
  // later.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) throw CodecError("cannot open " + path.string() + ": " + std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw CodecError(path.string() + " is not a regular file");
  }
  auto state = std::make_unique<State>();
  // From here the FILE owns the descriptor, and ByteSource closes it. Only a failed fdopen leaves
  // it to be closed by hand.
  state->source.file = ::fdopen(fd, "rb");
  if (!state->source.file) {
    ::close(fd);
    throw CodecError("cannot open " + path.string());
  }
  return std::unique_ptr<VorbisReader>(new VorbisReader(std::move(state)));
}

// Fills `out` with interleaved frames, looping because the decoder may hand over fewer than asked.
// Its samples come as one array per channel: in stereo with done = 4, frame i = 1 goes to out[10]
// and out[11]. A result below `frames` means the end of the stream.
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
  // Counts over all calls since the start or the last rewind(), so a short read can be held
  // against the full length. Reading again at the true end just returns 0.
  read_ += static_cast<int64_t>(done);
  // A lost last page leaves no gap to notice: the length tells.
  if (done < frames && read_ != info_.frames) throw CodecError("the stream ends early (a page is corrupt or missing)");
  return done;
}

// The count must go back together with the position. Otherwise the end of a second pass would not
// match info_.frames and read() would throw.
void VorbisReader::rewind() {
  if (const int r = ov_pcm_seek(&state_->file, 0); r != 0) throw CodecError(errorText(r));
  read_ = 0;
}

// Walks the pages of a whole file without decoding any sound, and throws at the first one that is
// damaged, out of order or foreign. Empty input passes.
void checkPages(const std::vector<uint8_t>& bytes) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  struct Clear {
    ogg_sync_state& s;
    ~Clear() { ogg_sync_clear(&s); }
  } clear{sync};
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
  if (!buffer && !bytes.empty()) throw CodecError("out of memory");
  if (!bytes.empty()) std::memcpy(buffer, bytes.data(), bytes.size());
  // All bytes go in at once, so a later "needs more data" can only mean that the end was reached.
  ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
  size_t at = 0;
  // Starting at -1 makes 0 the only page number accepted first.
  long serial = -1, sequence = -1;
  bool ended = false;
  ogg_page page;
  for (;;) {
    // Positive is the size of a whole page, 0 means more data is needed, and negative means bytes
    // had to be skipped to find a page, which here counts as corruption.
    const long n = ogg_sync_pageseek(&sync, &page);
    if (n == 0) break;
    if (n < 0) throw CodecError("the page at byte " + std::to_string(at) + " is corrupt");
    if (serial < 0) serial = ogg_page_serialno(&page);
    if (ogg_page_serialno(&page) != serial) throw CodecError("more than one stream (at byte " + std::to_string(at) + ")");
    if (ogg_page_pageno(&page) != sequence + 1)
      throw CodecError("a page is missing before byte " + std::to_string(at));
    sequence = ogg_page_pageno(&page);
    // Overwritten by each page, so after the loop it speaks for the last one.
    ended = ogg_page_eos(&page) != 0;
    at += static_cast<size_t>(n);
  }
  // Leftover bytes are the beginning of a page that was cut off.
  if (at != bytes.size()) throw CodecError("the data is truncated at byte " + std::to_string(at));
  // Cut after a whole page, it would play shorter without a word.
  if (at > 0 && !ended)
    throw CodecError("the data is truncated at byte " + std::to_string(at) + ": its last page does not end the stream");
}

bool looksLikeVorbis(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

}  // namespace plat::audio_detail
