/*
 * Queues pictures for one worker thread that encodes and writes them, and brings failures back to
 * the main thread for logging. save() appends a job and wakes run(), which takes jobs in order and
 * works on them outside the lock. The mutex guards the queue, the busy count, the failures, the
 * encoder and the stop flag. settle() waits until the queue is empty and no job is in hand.
 */
#include "platform/services/picture_saver.h"

#include <exception>
#include <system_error>
#include <utility>

#include "platform/base/log.h"
#include "platform/base/save_file.h"

namespace plat {

PictureSaver::PictureSaver(Engine&) : encoder_(&encodePng) {}

PictureSaver::~PictureSaver() {
  {
    std::lock_guard lock(m_);
    // Set under the lock so that the worker cannot miss it between testing its condition and going
    // to sleep.
    stop_ = true;
  }
  wake_.notify_all();
  // Pictures still queued are saved first: a cache the next run trusts.
  if (thread_.joinable()) thread_.join();
}

void PictureSaver::save(std::filesystem::path path, Picture picture) {
  {
    std::lock_guard lock(m_);
    queue_.push_back({std::move(path), std::move(picture)});
    try {
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
      // No thread to be had (the browser build): saved here and now.
      Job job = std::move(queue_.back());
      queue_.pop_back();
      if (std::string why = saveJob(job, encoder_); !why.empty()) failures_.push_back(std::move(why));
      return;
    }
  }
  wake_.notify_all();
}

size_t PictureSaver::pending() const {
  std::lock_guard lock(m_);
  return queue_.size() + busy_;
}

void PictureSaver::setEncoder(Encoder encoder) {
  std::lock_guard lock(m_);
  encoder_ = std::move(encoder);
}

void PictureSaver::settle() {
  std::unique_lock lock(m_);
  settled_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void PictureSaver::beforeUpdate() {
  std::vector<std::string> failures;
  {
    std::lock_guard lock(m_);
    // Swapped out so that logging happens after the lock is released.
    failures.swap(failures_);
  }
  for (const auto& why : failures) log::error("Could not save a picture: " + why);
}

std::string PictureSaver::saveJob(const Job& job, const Encoder& encode) {
  std::string why;
  try {
    std::error_code ec;
    std::filesystem::create_directories(job.path.parent_path(), ec);
    if (!saveFile(job.path, encode(job.picture), &why)) why = job.path.string() + ": " + why;
  } catch (const std::exception& e) {
    why = job.path.string() + ": " + e.what();
  }
  return why;
}

void PictureSaver::run() {
  std::unique_lock lock(m_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    // Tests the queue and not stop_, so a stop request still lets the remaining jobs finish.
    if (queue_.empty()) return;  // stopping, and nothing left to save
    Job job = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    // A copy, so setEncoder can replace the original while this job is being encoded.
    const Encoder encode = encoder_;
    lock.unlock();
    std::string why = saveJob(job, encode);
    // Releases the picture's memory before the job is reported finished, and outside the lock.
    job = {};
    lock.lock();
    --busy_;
    if (!why.empty()) failures_.push_back(std::move(why));
    settled_.notify_all();
  }
}

}  // namespace plat
