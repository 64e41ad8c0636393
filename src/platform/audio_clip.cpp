/*
 * Turns WAV, Ogg Vorbis or raw samples into clips held in memory as floats at kMixRate, mono or
 * stereo. WAV and raw samples are converted at once, while Vorbis is only probed and stays
 * compressed in pending_ until decode(). AudioClips keeps loaded clips by path, and the Codec at
 * the end resolves res() values through it. Problems with the sound travel as CodecError until the
 * Codec turns them into ValueError.
 */
#include "platform/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/read_file.h"

namespace plat {
namespace {

struct StreamCloser {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};
struct WavCloser {
  void operator()(Uint8* buf) const { SDL_FreeWAV(buf); }
};

// Any sample format, channel count and rate to float at kMixRate, mono or stereo.
std::vector<float> toMixRate(SDL_AudioFormat format, int channels, int rate, const void* data, size_t bytes,
                             int outChannels) {
  std::unique_ptr<SDL_AudioStream, StreamCloser> stream(SDL_NewAudioStream(
      format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, static_cast<Uint8>(outChannels), kMixRate));
  if (!stream) throw CodecError(std::string("cannot convert the sound: ") + SDL_GetError());
  constexpr size_t kChunk = 1 << 20;
  for (size_t at = 0; at < bytes; at += kChunk) {
    const size_t n = std::min(kChunk, bytes - at);
    if (SDL_AudioStreamPut(stream.get(), static_cast<const uint8_t*>(data) + at, static_cast<int>(n)) != 0)
      throw CodecError(std::string("cannot convert the sound: ") + SDL_GetError());
  }
  // The resampler holds back the last few hundred frames even when flushed:
  // feed silence behind the sound and cut the result to its true length.
  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
  // Padding is needed only when resampling, since an equal rate holds nothing back.
  if (rate != kMixRate) {
    // 0x80 is the zero level of unsigned 8-bit sound; the other formats use 0.
    const std::vector<uint8_t> silence(frameBytes * 4096, format == AUDIO_U8 ? 0x80 : 0);
    SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size()));
  }
  SDL_AudioStreamFlush(stream.get());
  std::vector<float> out(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())) / sizeof(float));
  const int got = SDL_AudioStreamGet(stream.get(), out.data(), static_cast<int>(out.size() * sizeof(float)));
  // The length without the padding: 500 frames at a quarter of kMixRate become 2000, and whatever
  // lies beyond is cut off.
  const auto frames =
      static_cast<size_t>(std::llround(static_cast<double>(bytes / frameBytes) * kMixRate / static_cast<double>(rate)));
  out.resize(
      std::min(got > 0 ? static_cast<size_t>(got) / sizeof(float) : 0, frames * static_cast<size_t>(outChannels)));
  return out;
}

// The two layouts a clip can have: more than two channels become stereo, the rest mono.
int mixChannels(int channels) { return channels >= 2 ? 2 : 1; }

std::shared_ptr<AudioClip> fromWav(std::string name, const std::vector<uint8_t>& bytes) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) throw CodecError(std::string("cannot read WAV data: ") + SDL_GetError());
  SDL_AudioSpec wav{};
  Uint8* raw = nullptr;
  Uint32 len = 0;
  // freesrc=1: SDL closes rw whether or not it succeeds.
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &raw, &len)) throw CodecError(std::string("undecodable WAV: ") + SDL_GetError());
  // Takes over SDL's buffer at once, so the throws below cannot leak it.
  std::unique_ptr<Uint8, WavCloser> buffer(raw);
  // At least one channel, so the division below is never by zero; checkSoundLayout then refuses a
  // count of 0.
  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(wav.format) / 8) * std::max<size_t>(wav.channels, 1);
  checkSoundLayout(wav.channels, wav.freq, static_cast<double>(len / frameBytes) / std::max(wav.freq, 1));
  const int out = mixChannels(wav.channels);
  auto samples = toMixRate(wav.format, wav.channels, wav.freq, buffer.get(), len, out);
  // A WAV may be well formed and still have no samples; it is refused here, not played as nothing.
  if (samples.empty()) throw CodecError("WAV data holds no sound");
  return std::make_shared<AudioClip>(std::move(name), out, std::move(samples));
}

// The size test comes first, so short input is never read past its end.
bool looksLikeWav(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 12 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
         std::equal(bytes.begin() + 8, bytes.begin() + 12, "WAVE");
}

}  // namespace

// Throws CodecError on the first value out of range, so code after a call can rely on all three.
void checkSoundLayout(int channels, long long rate, double seconds) {
  if (channels < 1 || channels > kMaxSoundChannels)
    throw CodecError("unsupported channel count " + std::to_string(channels));
  if (rate < kMinSoundRate || rate > kMaxSoundRate)
    throw CodecError("unsupported sample rate " + std::to_string(rate) + " Hz");
  // The negated form also catches NaN, for which every comparison is false.
  if (!(seconds <= kMaxDecodedSeconds))
    throw CodecError("longer than " + std::to_string(static_cast<int>(kMaxDecodedSeconds)) + " seconds");
}

// Takes the samples as they are: they must already be at kMixRate in the folded channel count. An
// empty vector is fine for a clip that is decoded later.
AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(mixChannels(channels)), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::fromPcm(std::string name, int channels, int rate, const std::vector<float>& pcm) {
  // Length in seconds is samples / channels / rate: 96000 stereo samples at 48000 Hz make 1. The
  // lower bounds guard the divisions, which come before the check.
  checkSoundLayout(channels, rate, static_cast<double>(pcm.size()) / std::max(channels, 1) / std::max(rate, 1));
  const int out = mixChannels(channels);
  return std::make_shared<AudioClip>(
      std::move(name), out, toMixRate(AUDIO_F32SYS, channels, rate, pcm.data(), pcm.size() * sizeof(float), out));
}

// Goes by the first bytes of the data; the name plays no part. The WAV test comes first, and data
// that matches neither format is refused.
std::shared_ptr<AudioClip> AudioClip::fromBytes(std::string name, std::vector<uint8_t> bytes) {
  if (looksLikeWav(bytes)) return fromWav(std::move(name), bytes);
  if (!audio_detail::looksLikeVorbis(bytes)) throw CodecError("not an Ogg Vorbis or WAV sound");
  // Probing gives the channel count, so the clip's layout is fixed before any sound is decoded,
  // and decode() converts to it.
  auto clip = std::make_shared<AudioClip>(std::move(name), audio_detail::probeVorbis(bytes), std::vector<float>{});
  clip->pending_ = std::move(bytes);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::filesystem::path& path, std::string name) {
  std::string why;
  const std::optional<std::string> bytes = readFile(path, &why);
  if (!bytes) throw CodecError("cannot read " + path.string() + ": " + why);
  return fromBytes(std::move(name), std::vector<uint8_t>(bytes->begin(), bytes->end()));
}

// Does nothing when no compressed data waits, so it can be called before each use. The data is
// taken out first: after a failure the clip stays empty and a second call does not throw again.
void AudioClip::decode() {
  if (pending_.empty()) return;
  const std::vector<uint8_t> bytes = std::move(pending_);
  pending_.clear();
  audio_detail::Pcm pcm = audio_detail::decodeVorbis(bytes);
  samples_ = toMixRate(AUDIO_F32SYS, pcm.channels, pcm.rate, pcm.samples.data(), pcm.samples.size() * sizeof(float),
                       channels_);
}

// Looks in the cache first, so sources naming the same path share one clip. A failed load is not
// stored and will be tried again. The error is rethrown with the path, made printable, in front.
std::shared_ptr<AudioClip> AudioClips::get(const std::string& relativePath) {
  if (auto it = clips_.find(relativePath); it != clips_.end()) return it->second;
  try {
    const auto file = pathUnder(engine_.config().assetsDir, relativePath);
    if (!file) throw CodecError("not a path inside the assets folder");
    auto clip = AudioClip::fromFile(*file, relativePath);
    clips_.emplace(relativePath, clip);
    return clip;
  } catch (const CodecError& e) {
    throw CodecError("cannot load sound \"" + printable(relativePath) + "\": " + e.what());
  }
}

// Null gives no clip. Anything else must be res() with a single string, and `out` is set only when
// the clip has loaded.
void Codec<std::shared_ptr<AudioClip>>::decode(const Value& v, std::shared_ptr<AudioClip>& out, LoadContext& ctx) {
  if (v.kind == Value::Kind::Null) {
    out = nullptr;
    return;
  }
  if (!v.isCall("res") || v.items.size() != 1 || v.items[0].kind != Value::Kind::String)
    throw ValueError("expected res(\"sounds/name.ogg\") or null, got " + v.describe());
  try {
    out = ctx.engine().service<AudioClips>().get(v.items[0].s);
  } catch (const CodecError& e) {
    throw ValueError(e.what());
  }
}

}  // namespace plat
