#include "platform/render/raster_jobs.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

#include "platform/render/svg_bands.h"

namespace plat {

std::vector<RasterTask> rasterTasks(const std::vector<PixelSize>& sizes) {
  std::vector<RasterTask> tasks;
  std::vector<int64_t> pixels;
  for (size_t j = 0; j < sizes.size(); ++j) {
    const PixelSize s = sizes[j];
    const std::vector<RowBand> bands = rowBands(s);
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
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pixels[a] > pixels[b]; });
  std::vector<RasterTask> sorted;
  sorted.reserve(tasks.size());
  for (size_t i : order) sorted.push_back(tasks[i]);
  return sorted;
}

void runRasterTasks(const std::vector<RasterTask>& tasks, const std::function<void(const RasterTask&)>& work) {
  if (tasks.empty()) return;
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t n = next++; n < tasks.size(); n = next++) work(tasks[n]);
  };
  // A few threads: the pictures of one frame are not many, and the machine
  // is shared with whatever else runs.
  const size_t helpers = std::min<size_t>({tasks.size() - 1, 7, std::max(1u, std::thread::hardware_concurrency()) - 1});
  std::vector<std::thread> threads;
  struct JoinAll {
    std::vector<std::thread>& threads;
    ~JoinAll() {
      for (std::thread& t : threads) t.join();
    }
  } joinAll{threads};
  threads.reserve(helpers);
  try {
    for (size_t i = 0; i < helpers; ++i) threads.emplace_back(worker);
  } catch (const std::system_error&) {
    // No more threads to be had (none at all in the browser): fewer hands.
  }
  worker();
}

}  // namespace plat
