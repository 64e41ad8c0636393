#pragma once
// The mixer: plays its voices on the game clock. Each frame it mixes exactly
// the samples of that frame's duration (fractions carried to the next), so a
// headless run hears the same as a window would and a one-shot's voice ends
// once it has been heard out. Sources start, change and stop voices; the
// mixer keeps its own record of each and never reaches back into a source.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/base/handle.h"
#include "platform/core/engine.h"

namespace plat {

class AudioOutput;

// How a voice sounds; a source hands over its own whenever it changes.
struct VoiceSettings {
  float volume = 1;  // clamped to 0..1 when mixed
  bool loop = false;
  bool ignoreListenerVolume = false;
};
// A voice of the mixer; 0 is none.
using VoiceId = uint64_t;

// Leaves quiet samples as they are and bends loud ones smoothly into -1..1.
void softClip(float* samples, size_t count);

class Audio : public Service {
 public:
  explicit Audio(Engine& engine);
  ~Audio() override;

  float listenerVolume() const { return listener_; }
  void setListenerVolume(float v);

  // The last frame's output, interleaved stereo at kMixRate.
  const std::vector<float>& lastMix() const { return mix_; }
  size_t lastMixFrames() const { return mix_.size() / 2; }
  uint64_t framesMixed() const { return mixed_; }
  // Off the headless clock, the sound card is opened on the second frame.
  bool hasDevice() const { return output_ != nullptr; }

  // Plays the clip from its beginning: in the given voice while the mixer
  // still has it (so it keeps its place in the mix), else in a new one.
  // Returns the voice. CodecError when the clip cannot be played; the voice
  // is then silent.
  VoiceId play(VoiceId voice, std::shared_ptr<AudioClip> clip, VoiceSettings settings);
  void change(VoiceId voice, VoiceSettings settings);
  void stop(VoiceId voice);
  bool isPlaying(VoiceId voice) const;
  // Sample frames into its clip; 0 once it has ended or stopped.
  size_t position(VoiceId voice) const;

  void afterUpdate() override;

 private:
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<AudioClip> clip;
    VoiceSettings settings;
    Playhead head;
    bool playing = false;
  };
  const Voice* find(VoiceId voice) const;
  Voice* find(VoiceId voice) { return const_cast<Voice*>(std::as_const(*this).find(voice)); }

  Engine& engine_;
  float listener_ = 1;
  double carry_ = 0;  // part of a sample frame owed to the next frame
  uint64_t mixed_ = 0;
  std::vector<float> mix_;
  std::vector<Voice> voices_;  // in the order they started; ended ones leave after the mix
  VoiceId nextVoice_ = 1;
  std::unique_ptr<AudioOutput> output_;
  bool deviceDue_;            // a device is to be opened, and has not been yet
  int framesMixed_ = 0;       // until it is
  std::vector<float> held_;   // the mix made before it was
};

}  // namespace plat
