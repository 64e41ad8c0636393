// Rasterising several pictures at once: a task per band, the largest first,
// and every task run exactly once however many threads take part.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/raster_jobs.h"
#include "platform/render/svg_bands.h"

using namespace plat;

namespace {

struct TasksCase {
  std::string name;
  std::vector<PixelSize> sizes;
  std::vector<std::pair<size_t, int>> tasks;  // job, band
};

TEST(RasterJobs, APictureInBandsIsATaskPerBandAndTheLargestGoFirst) {
  // 1024 x 1024 makes 8 bands of 128 rows; 512 x 701 makes bands of 351 and
  // 350 rows, between which a picture of 400 x 449 falls.
  const TasksCase cases[] = {
      {"one small picture", {{10, 10}}, {{0, -1}}},
      {"the larger first", {{10, 10}, {100, 100}}, {{1, -1}, {0, -1}}},
      {"equal ones in the order asked for", {{20, 5}, {10, 10}, {5, 20}}, {{0, -1}, {1, -1}, {2, -1}}},
      {"bands before a smaller picture",
       {{2000, 10}, {1024, 1024}},
       {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {0, -1}}},
      {"a picture between two bands", {{512, 701}, {400, 449}}, {{0, 0}, {1, -1}, {0, 1}}},
      {"nothing", {}, {}},
  };
  for (const TasksCase& c : cases) {
    std::vector<std::pair<size_t, int>> got;
    for (const RasterTask& t : rasterTasks(c.sizes)) got.emplace_back(t.job, t.band);
    EXPECT_EQ(got, c.tasks) << c.name;
  }
  const std::vector<RowBand> bands = rowBands({512, 701});
  ASSERT_EQ(bands.size(), 2u);
  EXPECT_TRUE(bands[0].top == 0 && bands[0].rows == 351 && bands[1].top == 351 && bands[1].rows == 350);
}

TEST(RasterJobs, EveryTaskRunsOnceBeforeTheCallReturns) {
  for (const size_t count : {size_t{1}, size_t{2}, size_t{40}}) {
    std::vector<RasterTask> tasks;
    for (size_t i = 0; i < count; ++i) tasks.push_back({i, -1});
    const auto runs = std::make_unique<std::atomic<int>[]>(count);
    runRasterTasks(tasks, [&](const RasterTask& t) { ++runs[t.job]; });
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "task " << i << " of " << count;
  }
}

}  // namespace
