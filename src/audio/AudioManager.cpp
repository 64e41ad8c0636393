/*
 * Gives each entry of the sound table its own audio source and plays or stops entries by name.
 * awake comes first, as the other methods use the sources it builds; the first manager then stays
 * across scene changes, while a later copy destroys its own object.
 */
#include "audio/AudioManager.h"

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/services/device.h"

plat::Ref<AudioManager> AudioManager::instance;

PLAT_REGISTER(AudioManager);

void AudioManager::awake() {
  if (instance) {
    // A copy in a scene entered again: it builds nothing and plays nothing.
    engine().destroy(&object());
    return;
  }
  instance = this;
  canVibrate = true;
  object().dontDestroyOnLoad();
  // By reference, so that the source built below is stored in the table itself and not in a copy.
  for (Sound& s : sounds) {
    auto& src = object().addComponent<plat::AudioSource>();
    src.setClip(s.clip);
    src.setVolume(s.volum);
    src.setLoop(s.loop);
    src.setPlayOnAwake(s.playOnAwake);
    s.source = &src;
    if (s.playOnAwake) src.play();
  }
  if (!sounds.empty()) sounds[0].source->setIgnoreListenerVolume(true);
}

Sound* AudioManager::find(const std::string& name) {
  // The first match wins; a later entry with the same name is never reached.
  for (Sound& s : sounds)
    if (s.name == name) return &s;
  plat::log::error("Sound " + name + " not found");
  return nullptr;
}

void AudioManager::Play(const std::string& name) {
  Sound* s = find(name);
  if (!s || isSoundMute) return;
  s->source->play();
}

void AudioManager::Stop(const std::string& name) {
  if (Sound* s = find(name)) s->source->stop();
}

void AudioManager::BgController(bool play) {
  if (play) sounds.at(0).source->play();
  else sounds.at(0).source->stop();
}

void AudioManager::playtasksound() {
  const int i = engine().random().range(0, static_cast<int>(tasksounds.size()));
  taskSource->setClip(tasksounds.at(static_cast<size_t>(i)));
  taskSource->play();
}

void AudioManager::KillAllSounds() {
  // Starts at 1, which leaves entry 0 playing.
  for (size_t i = 1; i < sounds.size(); ++i) sounds[i].source->stop();
}

void AudioManager::MobileVibrate() {
  if (canVibrate) engine().service<plat::Device>().vibrate();
}
