/*
 * Plays one clip through the engine's mixer and keeps the voice number it got back. Volume, loop
 * and listener changes are stored first and then pushed by settingsChanged(), so they are heard
 * while the clip plays. stop(), the queries and setting changes use mixer(), and without a mixer
 * they do nothing or answer false or 0.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/base/log.h"

namespace plat {

PLAT_REGISTER(AudioSource);

void AudioSource::play() {
  if (!clip_ || !isActiveAndEnabled()) return;
  try {
    // The old voice goes in and its successor comes back. If this throws, voice_ keeps its old
    // value.
    voice_ = engine().service<Audio>().play(voice_, clip_, settings());
  } catch (const CodecError& e) {
    log::error(describe() + ": cannot play \"" + clip_->name() + "\": " + e.what());
  }
}

Audio* AudioSource::mixer() const { return engine().findService<Audio>(); }

void AudioSource::stop() {
  if (Audio* a = mixer()) a->stop(voice_);
}

bool AudioSource::isPlaying() const {
  const Audio* a = mixer();
  return a && a->isPlaying(voice_);
}

double AudioSource::time() const {
  const Audio* a = mixer();
  return a ? static_cast<double>(a->position(voice_)) / kMixRate : 0.0;
}

void AudioSource::settingsChanged() {
  if (Audio* a = mixer()) a->change(voice_, settings());
}

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
  stop();
  clip_ = std::move(c);
}

void AudioSource::setVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  settingsChanged();
}

void AudioSource::setLoop(bool on) {
  loop_ = on;
  settingsChanged();
}

void AudioSource::setIgnoreListenerVolume(bool on) {
  ignoreListenerVolume_ = on;
  settingsChanged();
}

void AudioSource::onEnable() {
  if (playOnAwake_) play();
}

}  // namespace plat
