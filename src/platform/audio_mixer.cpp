/*
 * Turns elapsed game time into sound. Each update works out how many whole frames are due, lets
 * every listed source that still plays add itself to one stereo buffer, drops the finished ones,
 * soft-clips the sum and passes it to the device if there is one.
 */
#include "platform/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio_output.h"
#include "platform/audio_source.h"

namespace plat {


void softClip(float* samples, size_t count) {
  // Linear up to the knee, then a tanh shoulder that meets it with the same
  // slope and never passes full scale.
  constexpr float kKnee = 0.9f;
  constexpr float kRoom = 1.0f - kKnee;
  for (size_t i = 0; i < count; ++i) {
    const float a = std::fabs(samples[i]);
    if (a <= kKnee) continue;
    // A sample of 1.0 becomes 0.9 + 0.1 * tanh(1), about 0.976.
    samples[i] = std::copysign(kKnee + kRoom * std::tanh((a - kKnee) / kRoom), samples[i]);
  }
}

Audio::Audio(Engine& engine) : engine_(engine) {
  if (!engine_.config().headless) output_ = AudioOutput::open();
}

Audio::~Audio() = default;

void Audio::setListenerVolume(float v) { listener_ = std::clamp(v, 0.0f, 1.0f); }

void Audio::startPlaying(AudioSource& source) {
  for (const auto& r : playing_)
    if (r.is(&source)) return;
  playing_.emplace_back(&source);
}

void Audio::afterUpdate() {
  // At 1/144 s an update owes 306.25 frames: 306 are mixed, and the quarters add up to one extra
  // frame every fourth update.
  carry_ += std::max(engine_.deltaTime(), 0.0) * kMixRate;
  const double whole = std::floor(carry_);
  carry_ -= whole;
  const auto frames = static_cast<size_t>(whole);
  mix_.assign(frames * 2, 0.0f);
  for (auto& ref : playing_) {
    AudioSource* s = ref.tryGet();
    if (!s || !s->playing_ || !s->clip_) continue;
    const float gain = std::clamp(s->volume_, 0.0f, 1.0f) * (s->ignoreListenerVolume_ ? 1.0f : listener_);
    if (!s->clip_->mixInto(s->head_, s->loop_, gain, mix_.data(), frames)) s->playing_ = false;
  }
  std::erase_if(playing_, [](const Ref<AudioSource>& r) {
    const AudioSource* s = r.tryGet();
    return !s || !s->playing_;
  });
  softClip(mix_.data(), mix_.size());
  mixed_ += frames;
  if (output_) output_->submit(mix_.data(), frames);
}

}  // namespace plat
