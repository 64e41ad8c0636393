#pragma once
// The one process-wide sound manager: named sounds (entry 0 is the music),
// random task sounds for landings, and the vibration switch.
#include <memory>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/component.h"

class AudioManager : public plat::Component {
  PLAT_COMPONENT(AudioManager)
 public:
  std::vector<Sound> sounds;
  std::vector<std::shared_ptr<plat::AudioClip>> tasksounds;
  plat::Ref<plat::AudioSource> taskSource;
  bool isSoundMute = false;
  bool canVibrate = true;

  // The live manager; the first one created wins for the whole process.
  static plat::Ref<AudioManager> instance;

  void Play(const std::string& name);
  void Stop(const std::string& name);
  void BgController(bool play);
  void playtasksound();
  void KillAllSounds();
  void MobileVibrate();

 protected:
  void awake() override;

 private:
  Sound* find(const std::string& name);
};
