#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_output.h"

namespace plat {


void softClip(float* samples, size_t count) {
  // Linear up to the knee, then a tanh shoulder that meets it with the same
  // slope and never passes full scale.
  constexpr float kKnee = 0.9f;
  constexpr float kRoom = 1.0f - kKnee;
  for (size_t i = 0; i < count; ++i) {
    const float a = std::fabs(samples[i]);
    if (a <= kKnee) continue;
    samples[i] = std::copysign(kKnee + kRoom * std::tanh((a - kKnee) / kRoom), samples[i]);
  }
}

Audio::Audio(Engine& engine) : engine_(engine), deviceDue_(!engine.config().headless) {}

Audio::~Audio() = default;

void Audio::setListenerVolume(float v) { listener_ = std::clamp(v, 0.0f, 1.0f); }

const Audio::Voice* Audio::find(VoiceId voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice && voice != 0) return &v;
  return nullptr;
}

VoiceId Audio::play(VoiceId voice, std::shared_ptr<AudioClip> clip, VoiceSettings settings) {
  if (Voice* v = find(voice)) {
    v->clip = std::move(clip);
    v->settings = settings;
    v->playing = false;
    v->clip->start(v->head);
    v->playing = true;
    return v->id;
  }
  Voice fresh{nextVoice_, std::move(clip), settings, {}, true};
  fresh.clip->start(fresh.head);
  voices_.push_back(std::move(fresh));
  return nextVoice_++;
}

void Audio::change(VoiceId voice, VoiceSettings settings) {
  if (Voice* v = find(voice)) v->settings = settings;
}

void Audio::stop(VoiceId voice) {
  if (Voice* v = find(voice)) {
    v->playing = false;
    v->head = Playhead{};  // a stream lets go of its file now
  }
}

bool Audio::isPlaying(VoiceId voice) const {
  const Voice* v = find(voice);
  return v && v->playing;
}

size_t Audio::position(VoiceId voice) const {
  const Voice* v = find(voice);
  return v && v->playing ? v->head.position : 0;
}

void Audio::afterUpdate() {
  carry_ += std::max(engine_.deltaTime(), 0.0) * kMixRate;
  const double whole = std::floor(carry_);
  carry_ -= whole;
  const auto frames = static_cast<size_t>(whole);
  mix_.assign(frames * 2, 0.0f);
  for (Voice& v : voices_) {
    if (!v.playing) continue;
    const float gain =
        std::clamp(v.settings.volume, 0.0f, 1.0f) * (v.settings.ignoreListenerVolume ? 1.0f : listener_);
    if (!v.clip->mixInto(v.head, v.settings.loop, gain, mix_.data(), frames)) v.playing = false;
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.playing; });
  softClip(mix_.data(), mix_.size());
  mixed_ += frames;
  if (deviceDue_ && ++framesMixed_ >= 2) {
    // The first frame is on screen by now. Closing a device waits for it to
    // drain (two of its periods), which a run that ends at its first frame
    // need not pay; the first frame's sound waits for it instead.
    deviceDue_ = false;
    output_ = AudioOutput::open();
    if (output_) output_->submit(held_.data(), held_.size() / 2);
    held_ = {};
  }
  if (output_) output_->submit(mix_.data(), frames);
  else if (deviceDue_) held_.insert(held_.end(), mix_.begin(), mix_.end());
}

}  // namespace plat
