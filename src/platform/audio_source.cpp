/*
 * Connects a source to the mixer: play() sets the flag and hands the source to Audio, while stop()
 * clears the flag and rewinds without calling the mixer.
 */
#include "platform/audio_source.h"

#include <algorithm>

#include "platform/audio_mixer.h"
#include "platform/log.h"

namespace plat {

PLAT_REGISTER(AudioSource);

void AudioSource::play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  try {
    clip_->start(head_);
  } catch (const CodecError& e) {
    log::error(describe() + ": cannot play \"" + clip_->name() + "\": " + e.what());
    // A failed restart also ends a sound that was already playing.
    playing_ = false;
    return;
  }
  playing_ = true;
  engine().service<Audio>().startPlaying(*this);
}

void AudioSource::stop() {
  playing_ = false;
  head_ = Playhead{};
}

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
  stop();
  clip_ = std::move(c);
}

void AudioSource::setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::onEnable() {
  if (playOnAwake_) play();
}

}  // namespace plat
