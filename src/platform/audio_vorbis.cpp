// The one translation unit that compiles the Vorbis decoder.
#include <cstring>
#include <memory>
#include <string>

#include "platform/audio_clip.h"

// Last: the decoder leaves one-letter macros behind.
// clang-format off
#include <stb_vorbis.h>
// clang-format on

namespace plat::audio_detail {
namespace {

struct VorbisCloser {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

// The decoder works inside one arena of ours, so a corrupt header that asks
// for an absurd allocation fails as "out of memory" instead of reaching malloc.
constexpr int kArenaBytes = 4 << 20;

struct Vorbis {
  std::unique_ptr<char[]> arena = std::make_unique_for_overwrite<char[]>(kArenaBytes);
  std::unique_ptr<stb_vorbis, VorbisCloser> handle;
  stb_vorbis_info info{};
};

// The first `count` packets of the stream, joined from its pages; fewer when
// the data ends first.
std::vector<std::vector<uint8_t>> firstPackets(const std::vector<uint8_t>& bytes, size_t count) {
  std::vector<std::vector<uint8_t>> packets(1);
  size_t at = 0;
  while (packets.size() <= count && at + 27 <= bytes.size() && std::memcmp(&bytes[at], "OggS", 4) == 0) {
    const size_t segments = bytes[at + 26];
    size_t data = at + 27 + segments;
    if (data > bytes.size()) break;
    for (size_t i = 0; i < segments && packets.size() <= count; ++i) {
      const size_t lace = bytes[at + 27 + i];
      if (data + lace > bytes.size()) return {};
      packets.back().insert(packets.back().end(), bytes.begin() + static_cast<ptrdiff_t>(data),
                            bytes.begin() + static_cast<ptrdiff_t>(data + lace));
      data += lace;
      if (lace < 255) packets.emplace_back();
    }
    at = data;
  }
  packets.pop_back();  // the one still being joined
  return packets;
}

// The decoder trusts the lengths in the comment header and writes outside
// its memory when they are corrupt; check them before it reads them.
void checkCommentHeader(const std::vector<uint8_t>& bytes) {
  const auto packets = firstPackets(bytes, 2);
  if (packets.size() < 2) throw CodecError("Ogg Vorbis headers are truncated");
  const std::vector<uint8_t>& c = packets[1];
  size_t at = 7;  // packet type 3, "vorbis"
  auto length = [&]() -> uint64_t {
    if (at + 4 > c.size()) throw CodecError("Ogg Vorbis comment header is truncated");
    const uint64_t n =
        uint64_t{c[at]} | uint64_t{c[at + 1]} << 8 | uint64_t{c[at + 2]} << 16 | uint64_t{c[at + 3]} << 24;
    at += 4;
    return n;
  };
  auto skip = [&](uint64_t n) {
    if (n > c.size() - at) throw CodecError("Ogg Vorbis comment header is corrupt");
    at += static_cast<size_t>(n);
  };
  if (c.size() < 7 || c[0] != 3 || std::memcmp(&c[1], "vorbis", 6) != 0)
    throw CodecError("Ogg Vorbis comment header is missing");
  skip(length());  // vendor
  for (uint64_t comments = length(); comments > 0; --comments) skip(length());
}

std::unique_ptr<Vorbis> open(const std::vector<uint8_t>& bytes) {
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) throw CodecError("Vorbis data too large");
  checkCommentHeader(bytes);
  auto v = std::make_unique<Vorbis>();
  const stb_vorbis_alloc alloc{v->arena.get(), kArenaBytes};
  int error = 0;
  v->handle.reset(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, &alloc));
  if (!v->handle) throw CodecError("undecodable Ogg Vorbis data (error " + std::to_string(error) + ")");
  v->info = stb_vorbis_get_info(v->handle.get());
  if (v->info.channels < 1 || v->info.sample_rate < 1000 || v->info.sample_rate > 384000)
    throw CodecError("unsupported Ogg Vorbis stream");
  return v;
}

}  // namespace

bool looksLikeVorbis(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

int probeVorbis(const std::vector<uint8_t>& bytes) { return open(bytes)->info.channels; }

Pcm decodeVorbis(const std::vector<uint8_t>& bytes) {
  const auto v = open(bytes);
  const stb_vorbis_info& info = v->info;
  Pcm pcm;
  pcm.channels = info.channels;
  pcm.rate = static_cast<int>(info.sample_rate);
  constexpr int kChunkFrames = 4096;
  std::vector<float> chunk(static_cast<size_t>(kChunkFrames * info.channels));
  for (;;) {
    const int got = stb_vorbis_get_samples_float_interleaved(v->handle.get(), info.channels, chunk.data(),
                                                             static_cast<int>(chunk.size()));
    if (got <= 0) break;
    pcm.samples.insert(pcm.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
  }
  if (pcm.samples.empty()) throw CodecError("Ogg Vorbis stream holds no sound");
  return pcm;
}

}  // namespace plat::audio_detail
