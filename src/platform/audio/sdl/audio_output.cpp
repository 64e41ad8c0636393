/*
 * Sends mixed samples to the default sound device through SDL. submit() pushes on the caller's
 * thread and the device's callback pops through feed(); the ring's mutex is what keeps the two
 * apart. The device starts only after the ring exists, and it is closed before the ring is
 * destroyed.
 */
#include "platform/audio/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/base/log.h"

namespace plat {

AudioRing::AudioRing(size_t capacity, size_t prime) : buf_(std::max<size_t>(capacity, 1)), prime_(prime) {}

// Keeps the newest samples. With room for 8, 6 stored from index 0 and 4 coming in, 2 are dropped:
// head_ becomes 2, the tail is 6, and the copy writes 2 samples at 6 and 2 at 0.
void AudioRing::push(const float* data, size_t count) {
  std::lock_guard lock(mutex_);
  const size_t cap = buf_.size();
  if (count >= cap) {
    data += count - cap;
    count = cap;
  }
  if (size_ + count > cap) {
    const size_t drop = size_ + count - cap;
    head_ = (head_ + drop) % cap;
    size_ -= drop;
  }
  size_t tail = (head_ + size_) % cap;
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(count - done, cap - tail);
    std::copy_n(data + done, n, buf_.data() + tail);
    done += n;
    tail = (tail + n) % cap;
  }
  size_ += count;
}

size_t AudioRing::pop(float* out, size_t count) {
  std::lock_guard lock(mutex_);
  // Until enough has gathered, nothing is taken out: with prime_ 4 and 3 stored, the caller gets
  // silence and the 3 stay.
  if (!primed_ && size_ >= prime_) primed_ = true;
  const size_t real = primed_ ? std::min(count, size_) : 0;
  const size_t cap = buf_.size();
  for (size_t done = 0; done < real;) {
    const size_t n = std::min(real - done, cap - head_);
    std::copy_n(buf_.data() + head_, n, out + done);
    done += n;
    head_ = (head_ + n) % cap;
  }
  size_ -= real;
  if (real < count) {
    std::fill(out + real, out + count, 0.0f);
    primed_ = false;
  }
  return real;
}

size_t AudioRing::size() const {
  std::lock_guard lock(mutex_);
  return size_;
}

namespace {
constexpr int kDeviceFrames = 1024;
// A quarter second of stereo at most, and a device period plus a frame's worth before sound starts.
constexpr size_t kRingSamples = kMixRate / 4 * 2;
// Doubled because the ring counts samples, two to a stereo frame.
constexpr size_t kPrimeSamples = (kDeviceFrames + kMixRate / 60) * 2;
}  // namespace

AudioOutput::AudioOutput() : ring_(kRingSamples, kPrimeSamples) {}

std::unique_ptr<AudioOutput> AudioOutput::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::info(std::string("No audio device, playing silently: ") + SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<AudioOutput> out(new AudioOutput());
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  want.callback = [](void* self, Uint8* stream, int len) { feed(self, stream, len); };
  want.userdata = out.get();
  // No allowed changes: SDL converts to whatever the card wants behind the callback.
  out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (out->device_ == 0) {
    log::info(std::string("No audio device, playing silently: ") + SDL_GetError());
    // Balances the init above by hand, as the destructor does nothing while device_ is 0.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // SDL opens devices paused; the callback begins here.
  SDL_PauseAudioDevice(out->device_, 0);
  return out;
}

AudioOutput::~AudioOutput() {
  if (device_ == 0) return;
  // Closing waits for a running callback, so the ring outlives every use.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::feed(void* self, uint8_t* stream, int len) {
  auto* out = static_cast<AudioOutput*>(self);
  // len is in bytes: 1024 stereo frames arrive as 8192, which makes 2048 samples.
  out->ring_.pop(reinterpret_cast<float*>(stream), static_cast<size_t>(len) / sizeof(float));
}

}  // namespace plat
