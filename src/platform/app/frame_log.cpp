/*
 * Writes one text line for each frame, timed between begin and end on a steady clock. open writes
 * the header and takes the starting time and raster counts; end writes the differences and moves
 * the counts on. When a write fails the stream is closed, which makes active() false and turns
 * later begin and end calls into no-ops.
 */
#include "platform/app/frame_log.h"

#include <cstdio>

#include "platform/base/log.h"
#include "platform/render/sprite.h"

namespace plat {

bool FrameLog::open(const std::string& path) {
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) {
    out_ = {};
    log::error("Cannot write the frame log " + path + ": frames are not logged");
    return false;
  }
  path_ = path;
  out_ << "# frame game_s wall_s work_ms rasters rasters_again\n";
  opened_ = started_ = Clock::now();
  rasters_ = Sprite::rasterCounts().waited;
  rastersAgain_ = Sprite::rasterCounts().waitedAgain;
  return true;
}

void FrameLog::begin() {
  if (active()) started_ = Clock::now();
}

void FrameLog::end(double gameTime) {
  if (!active()) return;
  const Clock::time_point now = Clock::now();
  const double wall = std::chrono::duration<double>(now - opened_).count();
  const double work = std::chrono::duration<double, std::milli>(now - started_).count();
  const Sprite::RasterCounts counts = Sprite::rasterCounts();
  char line[128];
  std::snprintf(line, sizeof line, "%ld %.4f %.4f %.3f %llu %llu\n", ++frame_, gameTime, wall, work,
                static_cast<unsigned long long>(counts.waited - rasters_),
                static_cast<unsigned long long>(counts.waitedAgain - rastersAgain_));
  // The counts are running totals, so 5 before and 7 now print as 2, and the next frame starts
  // from 7.
  rasters_ = counts.waited;
  rastersAgain_ = counts.waitedAgain;
  out_ << line;
  // A full disk ends the log, not the game.
  if (!out_) {
    log::error("Cannot write the frame log " + path_ + " any more: frames from " + std::to_string(frame_) +
               " on are not logged");
    out_.close();
  }
}

}  // namespace plat
