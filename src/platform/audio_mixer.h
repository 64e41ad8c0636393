#pragma once
// The mixer: plays every sounding AudioSource on the game clock. Each frame
// it mixes exactly the samples of that frame's duration (fractions carried
// to the next), so a headless run hears the same as a window would and
// AudioSource::isPlaying() turns false once a one-shot has been heard out.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio_clip.h"
#include "platform/engine.h"
#include "platform/handle.h"

namespace plat {

class AudioSource;
class AudioOutput;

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
  bool hasDevice() const { return output_ != nullptr; }

  void afterUpdate() override;

 private:
  friend class AudioSource;
  void startPlaying(AudioSource& source);

  Engine& engine_;
  float listener_ = 1;
  double carry_ = 0;  // part of a sample frame owed to the next frame
  uint64_t mixed_ = 0;
  std::vector<float> mix_;
  std::vector<Ref<AudioSource>> playing_;
  std::unique_ptr<AudioOutput> output_;
};

}  // namespace plat
