/*
 * Shrinks photos on one worker thread and hands the results to the frame loop. get() queues a
 * file, run() takes it and calls make() outside the lock, and beforeUpdate() moves what came out
 * into the map that get() answers from. The mutex guards the queue, the busy count, the finished
 * results and the stop flag. The kept map has no lock, so get(), forget() and beforeUpdate() must
 * stay on one thread.
 */
#include "platform/services/thumbnails.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/media/picture_file.h"
#include "platform/media/picture_ops.h"

namespace plat {

namespace {
Thumbnails::Thumb make(const std::filesystem::path& file) {
  Thumbnails::Thumb t;
  std::string why;
  std::optional<Picture> p = readPictureFile(file, &why);
  if (!p || p->width <= 0 || p->height <= 0) {
    t.state = Thumbnails::State::Broken;
    t.why = why.empty() ? "no picture in it" : why;
    return t;
  }
  // Capped at 1, so a small photo is never enlarged; 4000x3000 gives 0.048 and so 192x144.
  const double scale = std::min(1.0, static_cast<double>(Thumbnails::kSize) / std::max(p->width, p->height));
  // A very thin photo could round to nothing: at 0.048 a side of 5 becomes 0, and is raised to 1.
  const int w = std::max(1, static_cast<int>(std::lround(p->width * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(p->height * scale)));
  t.picture = (w == p->width && h == p->height) ? std::move(*p) : resize(*p, w, h);
  t.state = Thumbnails::State::Ready;
  return t;
}
}  // namespace

Thumbnails::Thumbnails(Engine&) {}

Thumbnails::~Thumbnails() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
    queue_.clear();  // nobody is left to show them
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

const Thumbnails::Thumb& Thumbnails::get(const std::filesystem::path& file) {
  auto [it, fresh] = kept_.try_emplace(file);
  if (fresh) {
    {
      std::lock_guard lock(m_);
      queue_.push_back(file);
      if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_all();
  }
  return it->second;
}

void Thumbnails::forget(const std::filesystem::path& file) {
  kept_.erase(file);
  std::lock_guard lock(m_);
  // A file the worker has already taken is not stopped; beforeUpdate() drops its result if no
  // entry waits for it.
  std::erase(queue_, file);
  made_.erase(file);
}

size_t Thumbnails::pending() const {
  std::lock_guard lock(m_);
  return queue_.size() + busy_ + made_.size();
}

void Thumbnails::settle() {
  std::unique_lock lock(m_);
  settled_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}

void Thumbnails::beforeUpdate() {
  std::map<std::filesystem::path, Thumb> made;
  {
    std::lock_guard lock(m_);
    made.swap(made_);
  }
  for (auto& [file, thumb] : made) {
    auto it = kept_.find(file);
    if (it == kept_.end()) continue;  // forgotten meanwhile
    if (thumb.state == State::Broken) log::error("Cannot show the photo " + file.string() + ": " + thumb.why);
    it->second = std::move(thumb);
  }
}

void Thumbnails::run() {
  std::unique_lock lock(m_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    std::filesystem::path file = std::move(queue_.front());
    queue_.pop_front();
    // Raised under the same lock as the pop, so settle() never sees an empty queue and no work
    // while a file is in hand.
    ++busy_;
    lock.unlock();
    Thumb t = make(file);
    lock.lock();
    --busy_;
    made_[file] = std::move(t);
    settled_.notify_all();
  }
}

}  // namespace plat
