// Sound file bytes: checked, then played for a while, once and looping,
// whether decoded whole or streamed.
#include <vector>

#include "fuzz_support.h"
#include "platform/audio/audio_clip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::shared_ptr<plat::AudioClip> clip;
  try {
    clip = plat::AudioClip::fromBytes("fuzz.ogg", std::vector<uint8_t>(data, data + size));
  } catch (const plat::CodecError&) {
    return 0;
  }
  std::vector<float> mix(2 * 4410);
  for (bool loop : {false, true}) {
    plat::Playhead head;
    try {
      clip->start(head);
    } catch (const plat::CodecError&) {
      return 0;
    }
    for (int block = 0; block < 40; ++block)
      if (!clip->mixInto(head, loop, 0.5f, mix.data(), mix.size() / 2)) break;
  }
  return 0;
}
