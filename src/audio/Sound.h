#pragma once
// One named sound of the sound manager's table.
#include <memory>
#include <string>

#include "platform/audio/audio_source.h"
#include "platform/core/value_codec.h"

struct Sound {
  std::string name;
  std::shared_ptr<plat::AudioClip> clip;
  float volum = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  // Built by the manager at start-up; not part of the scene's configuration.
  plat::Ref<plat::AudioSource> source;
};

namespace plat {
template <>
struct RecordDescription<Sound> {
  template <class B>
  static void describe(B& b) {
    b.field("name", &Sound::name)
        .field("clip", &Sound::clip)
        .field("volum", &Sound::volum)
        .field("loop", &Sound::loop)
        .field("playOnAwake", &Sound::playOnAwake);
  }
};
}  // namespace plat
