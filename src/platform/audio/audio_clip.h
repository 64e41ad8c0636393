#pragma once
// Sounds: decoded samples at the mixer's rate, the cache that loads them from
// the assets folder, and res("sounds/x.ogg") in scene files.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/codec_error.h"
#include "platform/core/engine.h"
#include "platform/core/value_codec.h"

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

// Long sounds (the music) are not decoded whole: each playing source reads
// its own way through the file as it plays.
constexpr double kStreamAboveSeconds = 10;

class AudioStream;

// Where a source is in its clip; for a streamed clip, also its decoder.
struct Playhead {
  Playhead();
  ~Playhead();
  Playhead(Playhead&&) noexcept;
  Playhead& operator=(Playhead&&) noexcept;
  size_t position = 0;  // sample frames at kMixRate into the clip
  std::unique_ptr<AudioStream> stream;
};

class AudioClip {
 public:
  // Samples already at kMixRate, interleaved; 1 or 2 channels.
  AudioClip(std::string name, int channels, std::vector<float> samples);
  ~AudioClip();
  // Interleaved float samples at any rate; resampled now.
  static std::shared_ptr<AudioClip> fromPcm(std::string name, int channels, int rate, const std::vector<float>& pcm);
  // OGG Vorbis or WAV. Every page and the headers are checked now, the
  // decoder opened (CodecError when it is not a sound we play, with the first
  // fault); a short Vorbis sound is decoded and resampled
  // once, on first use, a long one streamed from the file as it plays.
  static std::shared_ptr<AudioClip> fromBytes(std::string name, std::vector<uint8_t> bytes);
  static std::shared_ptr<AudioClip> fromFile(const std::filesystem::path& path, std::string name);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  bool streamed() const { return streamFrames_ > 0; }
  bool decoded() const { return pending_.empty(); }
  // Decodes pending data; CodecError when it turns out corrupt (once: a
  // failed clip then stays silent and empty). Streamed clips have none.
  void decode();
  // Empty for a streamed clip.
  const std::vector<float>& samples() const { return samples_; }
  size_t frames() const { return streamed() ? streamFrames_ : samples_.size() / static_cast<size_t>(channels_); }
  double length() const { return static_cast<double>(frames()) / kMixRate; }

  // Puts the playhead at the start, decoding or opening the stream as
  // needed; CodecError when the sound cannot be played.
  void start(Playhead& head);
  // Adds `frames` stereo frames from the playhead on, times `gain`, and
  // advances it, wrapping when looping. False once a one-shot has ended
  // (or a stream turned out corrupt, with an error line).
  bool mixInto(Playhead& head, bool loop, float gain, float* out, size_t frames);

 private:
  std::string name_;
  int channels_ = 1;
  std::vector<float> samples_;
  std::vector<uint8_t> pending_;  // encoded Vorbis until decoded
  // A streamed clip: where its bytes are, and its length at kMixRate.
  std::filesystem::path streamFile_;
  std::shared_ptr<const std::vector<uint8_t>> streamBytes_;
  size_t streamFrames_ = 0;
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
// The Vorbis decoder behind AudioClip, in its own file.
struct VorbisInfo {
  int channels = 0;
  long rate = 0;
  int64_t frames = 0;  // per channel, at the stream's own rate
};
class VorbisReader {
 public:
  // Reads and checks the headers; CodecError when they are not a sound we play.
  static std::unique_ptr<VorbisReader> fromBytes(std::shared_ptr<const std::vector<uint8_t>> bytes);
  static std::unique_ptr<VorbisReader> fromFile(const std::filesystem::path& path);
  ~VorbisReader();
  const VorbisInfo& info() const { return info_; }
  // Up to `frames` interleaved frames (info().channels floats each) into
  // out; fewer only at the end. CodecError at a corrupt or missing page.
  size_t read(float* out, size_t frames);
  void rewind();

 private:
  struct State;
  explicit VorbisReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
  VorbisInfo info_;
  int64_t read_ = 0;
};
bool looksLikeVorbis(const std::vector<uint8_t>& bytes);
// CodecError unless the bytes are whole Ogg pages of one stream, each with
// the right checksum and number, the last one ending the stream: the decoder
// alone would skip a broken page at the end, or play a cut file, without a
// word.
void checkPages(const std::vector<uint8_t>& bytes);
}  // namespace audio_detail

}  // namespace plat
