#pragma once
// Rasterising many pictures at once: a task per band of each, run on a few
// threads, so that a frame that shows many new pictures (the first one)
// waits for the slowest, not for all in turn.
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/render/renderer.h"

namespace plat {

struct RasterTask {
  size_t job;  // the picture's place in the sizes asked for
  int band;    // of its row bands (svg_bands.h), or -1 for a picture of one band
};

// A picture to make: its size and how many bands it is made in (1: whole).
struct RasterJob {
  PixelSize size;
  int bands;
};

// The tasks for these pictures, the largest first, so that no large one
// starts last and is waited for alone.
std::vector<RasterTask> rasterTasks(const std::vector<RasterJob>& jobs);
// The same for pictures of these sizes in their usual bands (svg_bands.h).
std::vector<RasterTask> rasterTasks(const std::vector<PixelSize>& sizes);
// Runs `work` on every task, each once, on the calling thread and a few
// others; returns when all are done.
// At most `threads` threads in all, the calling one among them.
void runRasterTasks(const std::vector<RasterTask>& tasks, const std::function<void(const RasterTask&)>& work,
                    size_t threads = 8);

}  // namespace plat
