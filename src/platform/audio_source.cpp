#include "platform/audio_source.h"

#include <algorithm>

#include "platform/audio_mixer.h"
#include "platform/log.h"

namespace plat {

PLAT_REGISTER(AudioSource, b) {
  b.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("ignoreListenerVolume", &AudioSource::ignoreListenerVolume)
      .method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop)
      .method("setVolume", &AudioSource::setVolume)
      .method("setLoop", &AudioSource::setLoop)
      .method("setIgnoreListenerVolume", &AudioSource::setIgnoreListenerVolume);
}

void AudioSource::play() {
  if (!clip || !isActiveAndEnabled()) return;
  try {
    clip->start(head_);
  } catch (const CodecError& e) {
    log::error(describe() + ": cannot play \"" + clip->name() + "\": " + e.what());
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
  clip = std::move(c);
}

void AudioSource::setVolume(float v) { volume = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::onEnable() {
  if (playOnAwake) play();
}

}  // namespace plat
