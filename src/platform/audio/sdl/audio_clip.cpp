/*
 * Turns WAV, Ogg Vorbis or raw samples into clips at kMixRate and mixes them into stereo output.
 * WAV is decoded at once. Vorbis has its pages checked first, then is kept compressed until
 * decode(), or, when longer than kStreamAboveSeconds, is read while playing through an AudioStream
 * that belongs to one Playhead. start() prepares a Playhead and mixInto() then advances it, so the
 * clip itself holds no play position. Loading reports failure as CodecError; mixInto() logs it and
 * ends the sound instead.
 */
#include "platform/audio/audio_clip.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/base/read_file.h"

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
  // Owned by a unique_ptr, so the throws below free it.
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
  // At an equal rate nothing is resampled and no padding is needed.
  if (rate != kMixRate) {
    // Unsigned 8-bit sound has its zero level at 0x80; zeros there would be a loud step, not
    // silence.
    const std::vector<uint8_t> silence(frameBytes * 4096, format == AUDIO_U8 ? 0x80 : 0);
    SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size()));
  }
  SDL_AudioStreamFlush(stream.get());
  std::vector<float> out(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())) / sizeof(float));
  const int got = SDL_AudioStreamGet(stream.get(), out.data(), static_cast<int>(out.size() * sizeof(float)));
  // The true length at the new rate. For 8000 bytes of stereo float, frameBytes is 8, which makes
  // 1000 frames; at half of kMixRate that gives 2000 frames, so at most 4000 stereo samples are
  // kept and the padding falls away.
  const auto frames =
      static_cast<size_t>(std::llround(static_cast<double>(bytes / frameBytes) * kMixRate / static_cast<double>(rate)));
  out.resize(
      std::min(got > 0 ? static_cast<size_t>(got) / sizeof(float) : 0, frames * static_cast<size_t>(outChannels)));
  return out;
}

// Mono stays mono and anything wider is folded to stereo: 1 gives 1, 6 gives 2.
int mixChannels(int channels) { return channels >= 2 ? 2 : 1; }

// SDL allocates what a chunk's length claims before reading it: walk the
// chunks first, each within the data, and check the format's rate and
// channels before SDL sees them.
void checkWav(const std::vector<uint8_t>& bytes) {
  // Puts the bytes together one by one, so neither alignment nor the machine's byte order matters.
  // The caller makes sure that four bytes are there.
  auto le32 = [&](size_t at) {
    return uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
           uint32_t{bytes[at + 3]} << 24;
  };
  auto le16 = [&](size_t at) { return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8); };
  // Skips "RIFF", the size and "WAVE". looksLikeWav() has already seen these 12 bytes, so the
  // subtraction in the loop condition cannot wrap.
  size_t at = 12;
  int channels = 0, bits = 0;
  long long rate = 0;
  uint64_t dataBytes = 0;
  bool hasFormat = false, hasData = false;
  while (bytes.size() - at >= 8) {
    const uint32_t length = le32(at + 4);
    // Compares with what is left instead of adding to `at`, so a huge length cannot overflow past
    // the check.
    if (length > bytes.size() - at - 8)
      throw CodecError("WAV chunk at byte " + std::to_string(at) + " runs past the end");
    if (std::equal(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4, "fmt ")) {
      if (length < 16) throw CodecError("WAV format chunk is too short");
      // Offsets count from the chunk's start: 8 bytes of header, then the channels at 2, the rate
      // at 4 and the bits per sample at 14. The minimum length of 16 keeps them inside the chunk.
      channels = le16(at + 10);
      rate = le32(at + 12);
      bits = le16(at + 22);
      hasFormat = true;
    } else if (std::equal(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4, "data")) {
      dataBytes = length;
      hasData = true;
    }
    // Chunks start on even offsets: a length of 5 moves on by 8 + 5 + 1 = 14.
    at += 8 + static_cast<size_t>(length) + (length & 1);
    if (at > bytes.size()) break;  // a last odd chunk without its pad byte
  }
  if (!hasFormat || !hasData) throw CodecError("WAV data has no format or no samples");
  // The lower bounds prevent a division by zero on a bad header, which checkSoundLayout then
  // refuses. For 16-bit stereo this is 4 bytes, so 176400 bytes at 44100 Hz count as one second.
  const uint64_t frameBytes = static_cast<uint64_t>(std::max(bits, 8) / 8) * static_cast<uint64_t>(std::max(channels, 1));
  checkSoundLayout(channels, rate, static_cast<double>(dataBytes / frameBytes) / static_cast<double>(std::max(rate, 1LL)));
}

// Decodes a WAV completely; nothing is left for decode() to do later.
std::shared_ptr<AudioClip> fromWav(std::string name, const std::vector<uint8_t>& bytes) {
  checkWav(bytes);
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) throw CodecError(std::string("cannot read WAV data: ") + SDL_GetError());
  SDL_AudioSpec wav{};
  Uint8* raw = nullptr;
  Uint32 len = 0;
  // freesrc=1: SDL closes rw whether or not it succeeds.
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &raw, &len)) throw CodecError(std::string("undecodable WAV: ") + SDL_GetError());
  // SDL allocated the samples, so SDL_FreeWAV has to free them, also when a check below throws.
  std::unique_ptr<Uint8, WavCloser> buffer(raw);
  const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(wav.format) / 8) * std::max<size_t>(wav.channels, 1);
  // Measured again on SDL's result, because a compressed WAV grows when it is decoded.
  checkSoundLayout(wav.channels, wav.freq, static_cast<double>(len / frameBytes) / std::max(wav.freq, 1));
  const int out = mixChannels(wav.channels);
  auto samples = toMixRate(wav.format, wav.channels, wav.freq, buffer.get(), len, out);
  if (samples.empty()) throw CodecError("WAV data holds no sound");
  return std::make_shared<AudioClip>(std::move(name), out, std::move(samples));
}

// Looks at the container's two marks only; the chunks are left to checkWav().
bool looksLikeWav(const std::vector<uint8_t>& bytes) {
  return bytes.size() >= 12 && std::equal(bytes.begin(), bytes.begin() + 4, "RIFF") &&
         std::equal(bytes.begin() + 8, bytes.begin() + 12, "WAVE");
}

// Adds n frames of `channels` (1 or 2) interleaved samples to stereo `out`.
void addFrames(const float* src, int channels, float gain, float* out, size_t n) {
  // Adds to what is already there, so several sounds can share one buffer; nothing is clipped
  // here. Mono goes equally to left and right.
  if (channels == 2) {
    for (size_t i = 0; i < n * 2; ++i) out[i] += src[i] * gain;
  } else {
    for (size_t i = 0; i < n; ++i) {
      out[2 * i] += src[i] * gain;
      out[2 * i + 1] += src[i] * gain;
    }
  }
}

}  // namespace

// The common gate for sound parameters: throws CodecError on the first one out of range.
void checkSoundLayout(int channels, long long rate, double seconds) {
  if (channels < 1 || channels > kMaxSoundChannels)
    throw CodecError("unsupported channel count " + std::to_string(channels));
  if (rate < kMinSoundRate || rate > kMaxSoundRate)
    throw CodecError("unsupported sample rate " + std::to_string(rate) + " Hz");
  // Written as a negated <= so that NaN is refused too.
  if (!(seconds <= kMaxDecodedSeconds))
    throw CodecError("longer than " + std::to_string(static_cast<int>(kMaxDecodedSeconds)) + " seconds");
}

// Converts nothing: samples must already be at kMixRate and interleaved in mixChannels(channels)
// channels.
AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(mixChannels(channels)), samples_(std::move(samples)) {}

std::shared_ptr<AudioClip> AudioClip::fromPcm(std::string name, int channels, int rate, const std::vector<float>& pcm) {
  // The arguments are worked out before the check runs, so the lower bounds of 1 keep a zero
  // channel count or rate from being divided by.
  checkSoundLayout(channels, rate, static_cast<double>(pcm.size()) / std::max(channels, 1) / std::max(rate, 1));
  const int out = mixChannels(channels);
  return std::make_shared<AudioClip>(
      std::move(name), out, toMixRate(AUDIO_F32SYS, channels, rate, pcm.data(), pcm.size() * sizeof(float), out));
}

// A streamed clip's decoder as one source plays it: frames at kMixRate in
// the clip's channels, resampled on the way when the file has another rate.
class AudioStream {
 public:
  // `total` is the length in frames at kMixRate. reader_ is declared before in_, so it is already
  // set when in_ is read from it.
  AudioStream(std::unique_ptr<audio_detail::VorbisReader> reader, int outChannels, size_t total)
      : reader_(std::move(reader)), in_(reader_->info().channels), out_(outChannels), total_(total) {
    const long rate = reader_->info().rate;
    // A file that already has the right rate and channels skips the converter, and pull() reads
    // straight into the caller's buffer.
    if (rate != kMixRate || in_ != out_) {
      convert_.reset(SDL_NewAudioStream(AUDIO_F32SYS, static_cast<Uint8>(in_), static_cast<int>(rate), AUDIO_F32SYS,
                                        static_cast<Uint8>(out_), kMixRate));
      if (!convert_) throw CodecError(std::string("cannot convert the sound: ") + SDL_GetError());
      resampled_ = rate != kMixRate;
    }
  }

  // Up to `frames` frames into out; fewer only at the end. CodecError when
  // the file turns out corrupt.
  size_t pull(float* out, size_t frames) {
    // Never gives more than the clip's length, which also cuts off the silence that feed() puts
    // behind the sound.
    frames = std::min(frames, total_ - given_);
    size_t got = 0;
    if (!convert_) {
      got = reader_->read(out, frames);
    } else {
      // In bytes, as SDL counts: 512 stereo frames are 4096. The loop feeds until that much is
      // ready or the file has ended.
      const size_t want = frames * static_cast<size_t>(out_) * sizeof(float);
      while (static_cast<size_t>(SDL_AudioStreamAvailable(convert_.get())) < want && !ended_) feed();
      const int n = SDL_AudioStreamGet(convert_.get(), out, static_cast<int>(want));
      got = n > 0 ? static_cast<size_t>(n) / sizeof(float) / static_cast<size_t>(out_) : 0;
    }
    given_ += got;
    return got;
  }

  // Sound still waiting in the converter belongs to the old pass and has to go, or it would be
  // heard before the new beginning. Clearing ended_ lets feed() run again.
  void rewind() {
    reader_->rewind();
    if (convert_) SDL_AudioStreamClear(convert_.get());
    given_ = 0;
    ended_ = false;
  }

  // A buffer for mixInto(), kept with the stream so its memory is reused from one mix to the next.
  std::vector<float>& scratch() { return scratch_; }

 private:
  // Moves one chunk from the file into the converter. A chunk that is not full marks the end: the
  // converter is padded, flushed and not fed again until rewind(). If the file ends exactly on a
  // chunk, the next call reads 0 frames and does this.
  void feed() {
    constexpr size_t kChunk = 1024;
    chunk_.resize(kChunk * static_cast<size_t>(in_));
    const size_t got = reader_->read(chunk_.data(), kChunk);
    if (got > 0) SDL_AudioStreamPut(convert_.get(), chunk_.data(), static_cast<int>(got * static_cast<size_t>(in_) * sizeof(float)));
    if (got == kChunk) return;
    // The resampler holds back its last frames even when flushed (see toMixRate).
    if (resampled_) {
      chunk_.assign(4096 * static_cast<size_t>(in_), 0.0f);
      SDL_AudioStreamPut(convert_.get(), chunk_.data(), static_cast<int>(chunk_.size() * sizeof(float)));
    }
    SDL_AudioStreamFlush(convert_.get());
    ended_ = true;
  }

  std::unique_ptr<audio_detail::VorbisReader> reader_;
  std::unique_ptr<SDL_AudioStream, StreamCloser> convert_;
  int in_, out_;
  bool resampled_ = false;
  // Both in frames at kMixRate; given_ counts from the start or the last rewind() and stays at or
  // below total_.
  size_t total_, given_ = 0;
  bool ended_ = false;
  std::vector<float> chunk_, scratch_;
};

// Defined here, where AudioStream is a complete type, because destroying the head's stream needs
// that.
Playhead::Playhead() = default;
Playhead::~Playhead() = default;
Playhead::Playhead(Playhead&&) noexcept = default;
Playhead& Playhead::operator=(Playhead&&) noexcept = default;

AudioClip::~AudioClip() = default;

// Chooses the format by the first bytes, not by the name. Vorbis is checked and measured here but
// not decoded, so damaged pages are reported at loading, not in the middle of playing.
std::shared_ptr<AudioClip> AudioClip::fromBytes(std::string name, std::vector<uint8_t> bytes) {
  if (looksLikeWav(bytes)) return fromWav(std::move(name), bytes);
  if (!audio_detail::looksLikeVorbis(bytes)) throw CodecError("not an Ogg Vorbis or WAV sound");
  audio_detail::checkPages(bytes);
  auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  // Copied on purpose: the reader is a temporary and is gone after this line.
  const audio_detail::VorbisInfo info = audio_detail::VorbisReader::fromBytes(shared)->info();
  const double seconds = static_cast<double>(info.frames) / static_cast<double>(info.rate);
  auto clip = std::make_shared<AudioClip>(std::move(name), info.channels, std::vector<float>{});
  if (seconds > kStreamAboveSeconds) {
    clip->streamBytes_ = std::move(shared);
    // The length at kMixRate, not at the file's rate: 30 seconds give 30 * kMixRate frames. At
    // least 1, so a streamed clip is never of zero length.
    clip->streamFrames_ = std::max<size_t>(1, static_cast<size_t>(std::llround(seconds * kMixRate)));
  } else {
    clip->pending_ = *shared;
  }
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromFile(const std::filesystem::path& path, std::string name) {
  std::string why;
  const std::optional<std::string> bytes = readFile(path, &why);
  if (!bytes) throw CodecError("cannot read " + path.string() + ": " + why);
  auto clip = fromBytes(std::move(name), std::vector<uint8_t>(bytes->begin(), bytes->end()));
  // The bytes were needed for the page check; streamFrames_ stays. The file must still be there at
  // each start().
  if (clip->streamBytes_) {
    // Read from the file as it plays rather than kept in memory.
    clip->streamBytes_.reset();
    clip->streamFile_ = path;
  }
  return clip;
}

// Decodes a waiting Vorbis clip on first use; later calls return at once. pending_ is emptied
// before the decoding, so a clip that fails throws once and then counts as empty.
void AudioClip::decode() {
  if (pending_.empty()) return;
  auto bytes = std::make_shared<const std::vector<uint8_t>>(std::move(pending_));
  pending_.clear();
  const auto reader = audio_detail::VorbisReader::fromBytes(bytes);
  const audio_detail::VorbisInfo& info = reader->info();
  std::vector<float> pcm(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const size_t got = reader->read(pcm.data(), static_cast<size_t>(info.frames));
  // One more frame is asked for to prove that the stream really stops where its length says.
  if (got != static_cast<size_t>(info.frames) || reader->read(pcm.data(), 1) != 0)
    throw CodecError("the stream is longer than its last page says");
  samples_ = toMixRate(AUDIO_F32SYS, info.channels, static_cast<int>(info.rate), pcm.data(), pcm.size() * sizeof(float),
                       channels_);
}

// Puts a head at the beginning. A streamed clip gets its own reader for each head, so it can play
// several times at once. The old stream goes first: if opening throws, the head has none and
// mixInto() ends the sound.
void AudioClip::start(Playhead& head) {
  decode();
  head.position = 0;
  head.stream.reset();
  if (!streamed()) return;
  auto reader = streamBytes_ ? audio_detail::VorbisReader::fromBytes(streamBytes_)
                             : audio_detail::VorbisReader::fromFile(streamFile_);
  head.stream = std::make_unique<AudioStream>(std::move(reader), channels_, streamFrames_);
}

// Adds up to `frames` stereo frames to `out`, and returns whether the sound has more to give. A
// non-looping sound that ends early leaves the rest of `out` as it was.
bool AudioClip::mixInto(Playhead& head, bool loop, float gain, float* out, size_t frames) {
  // The parameter hides the method of the same name, hence this->.
  const size_t length = this->frames();
  if (!streamed()) {
    const float* src = samples_.data();
    while (frames > 0) {
      // With length 100, position 90 and 30 frames wanted, a loop mixes 10, wraps, mixes 20 and
      // stops at position 20. Without this check on an empty clip, the loop would never advance.
      if (head.position >= length) {
        if (!loop || length == 0) return false;
        head.position = 0;
      }
      const size_t n = std::min(frames, length - head.position);
      addFrames(src + head.position * static_cast<size_t>(channels_), channels_, gain, out, n);
      head.position += n;
      out += n * 2;
      frames -= n;
    }
    // A loop standing exactly at its end wraps on the next call.
    return loop || head.position < length;
  }
  if (!head.stream) return false;
  std::vector<float>& buffer = head.stream->scratch();
  try {
    bool wrapped = false;  // a stream that gives nothing even from its start ends
    while (frames > 0) {
      // Wrapping also rewinds the decoder, so its place in the file and head.position stay in
      // step.
      if (head.position >= length) {
        if (!loop || wrapped) return false;
        head.stream->rewind();
        head.position = 0;
        wrapped = true;
      }
      const size_t n = std::min(frames, length - head.position);
      buffer.resize(n * static_cast<size_t>(channels_));
      const size_t got = head.stream->pull(buffer.data(), n);
      if (got > 0) wrapped = false;
      addFrames(buffer.data(), channels_, gain, out, got);
      // Short of its length: the rest is silence, as a decoded clip's would be.
      head.position = got < n ? length : head.position + got;
      out += n * 2;
      frames -= n;
    }
  } catch (const CodecError& e) {
    // Frames mixed before the error stay in `out`. Dropping the stream makes later calls return
    // false, so the error is logged once per start.
    log::error("Sound \"" + name_ + "\" stopped: " + e.what());
    head.stream.reset();
    return false;
  }
  return loop || head.position < length;
}

// Returns the same clip for the same path. Only a successful load is stored, so a failed one is
// tried again at the next call.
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

// Reads a clip reference from data: null means no clip, otherwise res() with exactly one string.
// Loading errors become ValueError, the kind this method throws for a malformed value.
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
