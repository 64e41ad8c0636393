#pragma once
// Small pictures of photo files, made on a worker thread and kept, so that a
// folder of hundreds of photos opens without the frame waiting for a single
// decoder. Asking for one that is not made yet starts it and says so; the
// frame after it is done it is there. On the fixed-step clock the next frame
// waits until every one asked for before it is made, as PictureSaver does,
// so a headless run shows them at frames its timeline fixes. A file that
// cannot be read is kept as broken, with the reason, and logged once.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/engine.h"
#include "platform/media/image_codec.h"

namespace plat {

class Thumbnails : public Service {
 public:
  enum class State { Making, Ready, Broken };
  struct Thumb {
    State state = State::Making;
    Picture picture;  // Ready: at most size x size, the photo's shape kept
    std::string why;  // Broken: the reason
  };

  explicit Thumbnails(Engine& engine);
  ~Thumbnails() override;
  Thumbnails(const Thumbnails&) = delete;
  Thumbnails& operator=(const Thumbnails&) = delete;

  // The thumbnail as far as it is made; asks for it the first time.
  const Thumb& get(const std::filesystem::path& file);
  // Drops what is kept of a file (it was deleted or replaced).
  void forget(const std::filesystem::path& file);
  // Asked for and not yet made.
  size_t pending() const;
  // The longest side of a thumbnail, in pixels.
  static constexpr int kSize = 192;

  void settle() override;
  void beforeUpdate() override;

 private:
  void run();

  mutable std::mutex m_;
  std::condition_variable wake_, settled_;
  std::deque<std::filesystem::path> queue_;
  size_t busy_ = 0;
  std::map<std::filesystem::path, Thumb> made_;  // the worker's, handed over in beforeUpdate
  std::map<std::filesystem::path, Thumb> kept_;  // the main thread's
  bool stop_ = false;
  std::thread thread_;  // started with the first request
};

}  // namespace plat
