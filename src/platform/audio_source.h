#pragma once
// A sound player on an object. It stops when its object is deactivated or
// destroyed, and with playOnAwake starts again whenever it is enabled.
#include <memory>

#include "platform/audio_clip.h"
#include "platform/component.h"

namespace plat {

class AudioSource : public Component {
  PLAT_COMPONENT(AudioSource)

 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1
  bool loop = false;
  bool playOnAwake = false;
  // Plays at its own volume whatever the listener's volume is.
  bool ignoreListenerVolume = false;

  // From the beginning, also when already playing. Does nothing without a
  // clip or while the source is inactive or disabled.
  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  // A new clip stops the old one.
  void setClip(std::shared_ptr<AudioClip> c);
  void setVolume(float v);
  void setLoop(bool on) { loop = on; }
  void setIgnoreListenerVolume(bool on) { ignoreListenerVolume = on; }
  // Seconds into the clip.
  double time() const { return static_cast<double>(head_.position) / kMixRate; }

 protected:
  void onEnable() override;
  void onDisable() override { stop(); }
  void onDestroy() override { stop(); }

 private:
  friend class Audio;
  bool playing_ = false;
  Playhead head_;
};

}  // namespace plat
