// Sound file bytes: checked, then played for a while, once and looping,
// whether decoded whole or streamed. The check from a file's two ends must
// agree with the whole file's wherever the ends are cut.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/audio/audio_clip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz_support::quiet();
  return 0;
}

namespace {
// A refusal of the ends is the whole file's, word for word; a length they
// give is the whole file's when that has one.
void checkEnds(std::string_view bytes) {
  std::optional<plat::audio_detail::VorbisInfo> whole;
  std::string wholeError;
  try {
    whole = plat::audio_detail::checkVorbis(bytes);
  } catch (const plat::CodecError& e) {
    wholeError = e.what();
  }
  for (size_t head : {bytes.size() / 2, bytes.size() / 3, size_t{8192}})
    for (size_t tail : {bytes.size() / 4, size_t{4096}}) {
      if (head + tail >= bytes.size()) continue;
      try {
        const auto ends = plat::audio_detail::checkVorbisEnds(bytes.substr(0, head), bytes.substr(bytes.size() - tail),
                                                              bytes.size());
        if (ends && whole && !(*ends == *whole)) std::abort();
      } catch (const plat::CodecError& e) {
        if (wholeError != e.what()) std::abort();
      }
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (plat::audio_detail::looksLikeVorbis({reinterpret_cast<const char*>(data), size}))
    checkEnds({reinterpret_cast<const char*>(data), size});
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
