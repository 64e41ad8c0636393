#pragma once
// A sound player on an object. It stops when its object is deactivated or
// destroyed, and with playOnAwake starts again whenever it is enabled.
#include <memory>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace plat {

class AudioSource : public Component {
  PLAT_COMPONENT(AudioSource)

 public:
  // From the beginning, also when already playing. Does nothing without a
  // clip or while the source is inactive or disabled.
  PLAT_HANDLER(play)();
  PLAT_HANDLER(stop)();
  bool isPlaying() const;
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops the old one.
  void setClip(std::shared_ptr<AudioClip> c);
  float volume() const { return volume_; }
  PLAT_HANDLER(setVolume)(float v);
  bool loop() const { return loop_; }
  PLAT_HANDLER(setLoop)(bool on);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }
  // Plays at its own volume whatever the listener's volume is.
  bool ignoreListenerVolume() const { return ignoreListenerVolume_; }
  PLAT_HANDLER(setIgnoreListenerVolume)(bool on);
  // Seconds into the clip.
  double time() const;

 protected:
  void onEnable() override;
  void onDisable() override { stop(); }
  void onDestroy() override { stop(); }

 private:
  // The mixer's voice playing this source's clip, and how it should sound.
  Audio* mixer() const;
  VoiceSettings settings() const { return {volume_, loop_, ignoreListenerVolume_}; }
  void settingsChanged();

  PLAT_FIELD(std::shared_ptr<AudioClip>, clip_);
  PLAT_FIELD(float, volume_) = 1;  // 0..1
  PLAT_FIELD(bool, loop_) = false;
  PLAT_FIELD(bool, playOnAwake_) = false;
  PLAT_FIELD(bool, ignoreListenerVolume_) = false;

  VoiceId voice_ = 0;
};

}  // namespace plat
