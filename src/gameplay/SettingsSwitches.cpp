/*
 * Copies the live audio, vibration and extras state into the panel's toggles whenever it is
 * enabled, keeping no state of its own.
 */
#include "gameplay/SettingsSwitches.h"

#include "audio/AudioManager.h"
#include "gameplay/DressingExtras.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

PLAT_REGISTER(SettingsSwitches);

// Set without notifying: showing the state must not change it.
void SettingsSwitches::onEnable() {
  const AudioManager& sounds = *AudioManager::instance;
  music->setIsOnWithoutNotify(sounds.sounds.at(0).source->isPlaying());
  sound->setIsOnWithoutNotify(engine().service<plat::Audio>().listenerVolume() != 0);
  vibration->setIsOnWithoutNotify(sounds.canVibrate);
  // This toggle may be unset; the other three are used untested.
  if (extras) extras->setIsOnWithoutNotify(DressingExtras::shown());
}
