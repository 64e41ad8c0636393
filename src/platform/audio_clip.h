#pragma once
// Sounds: decoded samples at the mixer's rate, the cache that loads them from
// the assets folder, and res("sounds/x.ogg") in scene files.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/codec.h"
#include "platform/engine.h"
#include "platform/image_codec.h"

namespace plat {

constexpr int kMixRate = 44100;

// What a sound file may declare before anything is decoded or resampled:
// a forged rate or length must not turn a small file into gigabytes.
constexpr int kMinSoundRate = 8000;
constexpr int kMaxSoundRate = 192000;
constexpr int kMaxSoundChannels = 8;
// Sounds decoded whole (effects, WAV files) are at most this long.
constexpr double kMaxDecodedSeconds = 60;
// CodecError naming what is wrong when a sound with this layout is refused.
void checkSoundLayout(int channels, long long rate, double seconds);

class AudioClip {
 public:
  // Samples already at kMixRate, interleaved; 1 or 2 channels.
  AudioClip(std::string name, int channels, std::vector<float> samples);
  // Interleaved float samples at any rate; resampled now.
  static std::shared_ptr<AudioClip> fromPcm(std::string name, int channels, int rate, const std::vector<float>& pcm);
  // OGG Vorbis or WAV. The headers are checked now (CodecError when they are
  // not a sound); Vorbis data is decoded on first use to keep loads fast.
  static std::shared_ptr<AudioClip> fromBytes(std::string name, std::vector<uint8_t> bytes);
  static std::shared_ptr<AudioClip> fromFile(const std::filesystem::path& path, std::string name);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  bool decoded() const { return pending_.empty(); }
  // Decodes pending data; CodecError when it turns out corrupt (once: a
  // failed clip then stays silent and empty).
  void decode();
  const std::vector<float>& samples() const { return samples_; }
  size_t frames() const { return samples_.size() / static_cast<size_t>(channels_); }
  double length() const { return static_cast<double>(frames()) / kMixRate; }

 private:
  std::string name_;
  int channels_ = 1;
  std::vector<float> samples_;
  std::vector<uint8_t> pending_;  // encoded Vorbis until decoded
};

// Clips by their path under the assets folder, loaded once.
class AudioClips : public Service {
 public:
  explicit AudioClips(Engine& engine) : engine_(engine) {}
  // A missing or unreadable file is a CodecError naming it.
  std::shared_ptr<AudioClip> get(const std::string& relativePath);

 private:
  Engine& engine_;
  std::map<std::string, std::shared_ptr<AudioClip>> clips_;
};

template <>
struct Codec<std::shared_ptr<AudioClip>> {
  // res("sounds/x.ogg") or null.
  static void decode(const Value& v, std::shared_ptr<AudioClip>& out, LoadContext& ctx);
};

namespace audio_detail {
// The decoders behind AudioClip, in their own files.
struct Pcm {
  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved
};
bool looksLikeVorbis(const std::vector<uint8_t>& bytes);
// Reads the headers only; returns the channel count.
int probeVorbis(const std::vector<uint8_t>& bytes);
Pcm decodeVorbis(const std::vector<uint8_t>& bytes);
}  // namespace audio_detail

}  // namespace plat
