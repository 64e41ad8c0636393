#pragma once
// Pictures encoded as PNG and saved to files on a worker thread, so that a
// frame never waits for the encoder or the disk. In a window the worker runs
// alongside the frames; on the fixed-step clock (EngineConfig::fixedStep)
// the next frame waits until every picture handed over before it is saved,
// so the files exist at a frame the game's timeline fixes. A save that
// fails is logged by the frame after it, on the main thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/image_codec.h"

namespace plat {

class PictureSaver : public Service {
 public:
  using Encoder = std::function<std::vector<uint8_t>(const Picture&)>;

  explicit PictureSaver(Engine& engine);
  ~PictureSaver() override;
  PictureSaver(const PictureSaver&) = delete;
  PictureSaver& operator=(const PictureSaver&) = delete;

  // Written whole or not at all (saveFile); the folder is made if missing.
  void save(std::filesystem::path path, Picture picture);
  // Pictures handed over and not yet saved or failed.
  size_t pending() const;
  // The encoder the worker calls; encodePng unless a test watches it.
  void setEncoder(Encoder encoder);

  void settle() override;
  void beforeUpdate() override;

 private:
  struct Job {
    std::filesystem::path path;
    Picture picture;
  };
  void run();
  // Encodes and saves one picture; what failed, or empty.
  static std::string saveJob(const Job& job, const Encoder& encode);

  mutable std::mutex m_;
  std::condition_variable wake_, settled_;
  std::deque<Job> queue_;
  size_t busy_ = 0;  // jobs taken by the worker and not yet finished
  std::vector<std::string> failures_;
  Encoder encoder_;
  bool stop_ = false;
  std::thread thread_;  // started with the first picture
};

}  // namespace plat
