#pragma once
// --frame-log: a line per frame with its game time, its wall time since the
// log began, the time the frame's own work took (updating, drawing and
// showing it, not the wait for the next one), and the pictures it waited to
// have rasterised, all and those drawn before at another size, so that a
// hitch can be seen and told apart.
#include <chrono>
#include <fstream>
#include <cstdint>
#include <string>

namespace plat {

class FrameLog {
 public:
  // Does nothing until opened.
  FrameLog() = default;
  // False, with a log line, when the file cannot be written; the game goes on.
  bool open(const std::string& path);
  bool active() const { return out_.is_open(); }
  // Around each frame's work.
  void begin();
  void end(double gameTime);

 private:
  using Clock = std::chrono::steady_clock;
  std::ofstream out_;
  std::string path_;
  Clock::time_point opened_, started_;
  long frame_ = 0;
  uint64_t rasters_ = 0, rastersAgain_ = 0;  // counts at the last frame's end
};

}  // namespace plat
