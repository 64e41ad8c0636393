#pragma once
// The one process-wide sound manager: named sounds (entry 0 is the music),
// random task sounds for landings, and the vibration switch.
#include <memory>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "platform/core/component.h"

class AudioManager : public plat::Component {
  PLAT_COMPONENT(AudioManager)
 public:
  PLAT_FIELD(std::vector<Sound>, sounds);
  PLAT_FIELD(std::vector<std::shared_ptr<plat::AudioClip>>, tasksounds);
  PLAT_FIELD(plat::Ref<plat::AudioSource>, taskSource);
  PLAT_FIELD(bool, isSoundMute) = false;
  PLAT_FIELD(bool, canVibrate) = true;

  // The live manager; the first one created wins for the whole process.
  static plat::Ref<AudioManager> instance;

  PLAT_HANDLER(Play)(const std::string& name);
  PLAT_HANDLER(Stop)(const std::string& name);
  PLAT_HANDLER(BgController)(bool play);
  PLAT_HANDLER(playtasksound)();
  PLAT_HANDLER(KillAllSounds)();
  PLAT_HANDLER(MobileVibrate)();

 protected:
  void awake() override;

 private:
  Sound* find(const std::string& name);
};
