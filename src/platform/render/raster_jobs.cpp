/*
 * Splits pictures into rasterising tasks and runs them on the calling thread and a few helpers. A
 * task names its job by index and a band of it, or -1 for the whole picture. Tasks are sorted
 * largest first, and the workers take them in that order from a shared counter until none is left.
 */
#include "platform/render/raster_jobs.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

#include "platform/render/svg_bands.h"

namespace plat {

std::vector<RasterTask> rasterTasks(const std::vector<PixelSize>& sizes) {
  std::vector<RasterJob> jobs;
  for (const PixelSize s : sizes) jobs.push_back({s, static_cast<int>(rowBands(s).size())});
  return rasterTasks(jobs);
}

std::vector<RasterTask> rasterTasks(const std::vector<RasterJob>& jobs) {
  std::vector<RasterTask> tasks;
  std::vector<int64_t> pixels;
  for (size_t j = 0; j < jobs.size(); ++j) {
    const PixelSize s = jobs[j].size;
    // The job's band count only decides whether to split; the bands themselves come from the size.
    const std::vector<RowBand> bands = jobs[j].bands > 1 ? rowBands(s) : std::vector<RowBand>{{0, s.h}};
    if (bands.size() == 1) {
      tasks.push_back({j, -1});
      pixels.push_back(static_cast<int64_t>(s.w) * s.h);
    }
    for (size_t b = 0; bands.size() > 1 && b < bands.size(); ++b) {
      tasks.push_back({j, static_cast<int>(b)});
      pixels.push_back(static_cast<int64_t>(s.w) * bands[b].rows);
    }
  }
  std::vector<size_t> order(tasks.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Big tasks start early, so that none is left running alone at the end; equal ones keep job
  // order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pixels[a] > pixels[b]; });
  std::vector<RasterTask> sorted;
  sorted.reserve(tasks.size());
  for (size_t i : order) sorted.push_back(tasks[i]);
  return sorted;
}

void runRasterTasks(const std::vector<RasterTask>& tasks, const std::function<void(const RasterTask&)>& work,
                    size_t threads) {
  if (tasks.empty()) return;
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t n = next++; n < tasks.size(); n = next++) work(tasks[n]);
  };
  // A few threads: the pictures of one frame are not many, and the machine
  // is shared with whatever else runs.
  const size_t helpers = std::min<size_t>(
      {tasks.size() - 1, std::max<size_t>(threads, 1) - 1, std::max(1u, std::thread::hardware_concurrency()) - 1});
  // The helpers use the counter and the caller's tasks by reference, so joinAll waits for them on
  // every way out, exceptions included.
  std::vector<std::thread> started;
  struct JoinAll {
    std::vector<std::thread>& threads;
    ~JoinAll() {
      for (std::thread& t : threads) t.join();
    }
  } joinAll{started};
  started.reserve(helpers);
  try {
    for (size_t i = 0; i < helpers; ++i) started.emplace_back(worker);
  } catch (const std::system_error&) {
    // No more threads to be had (none at all in the browser): fewer hands.
  }
  // The calling thread works too, so the tasks get done even when no helper could be started.
  worker();
}

}  // namespace plat
