#pragma once
// The way out to the sound card: a ring of mixed samples the game thread
// fills and the device's thread drains.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

class AudioRing {
 public:
  // capacity and prime in samples. Draining waits until `prime` samples are
  // in, and again after running dry, so frame jitter is not heard as crackle.
  AudioRing(size_t capacity, size_t prime);
  // When full the oldest samples go: latency stays bounded after a stall.
  void push(const float* data, size_t count);
  // Fills `count` samples, silence where none are ready; returns how many were real.
  size_t pop(float* out, size_t count);
  size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<float> buf_;
  size_t prime_;
  size_t head_ = 0;  // oldest sample
  size_t size_ = 0;
  bool primed_ = false;
};

class AudioOutput {
 public:
  // Opens the default device for float stereo at the mixer rate; nullptr and
  // one info line when there is none.
  static std::unique_ptr<AudioOutput> open();
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  void submit(const float* interleaved, size_t frames) { ring_.push(interleaved, frames * 2); }

 private:
  AudioOutput();
  static void feed(void* self, uint8_t* stream, int len);

  AudioRing ring_;
  uint32_t device_ = 0;
};

}  // namespace plat
