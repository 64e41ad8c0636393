#pragma once
// The game's log: two levels, each line the text given with its control
// characters shown as \xNN (here, once: callers pass data as it is). Lines go
// to stderr and, when opened, to a log file with an "I " or "E " prefix.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::log {

enum class Level { Info, Error };

void info(std::string_view text);
void error(std::string_view text);

// Opens (truncates) the log file; every later line is flushed to it at once.
bool openFile(const std::string& path);
void closeFile();
void setStderr(bool on);

// Records every line written while it lives; tests read what the game said.
class Capture {
 public:
  struct Line {
    Level level;
    std::string text;
  };
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  std::vector<std::string> texts() const;
  std::vector<std::string> errors() const;
  bool contains(std::string_view text) const;
  size_t count(std::string_view text) const;
  void clear() { lines_.clear(); }
  void record(Level level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

 private:
  std::vector<Line> lines_;
};

}  // namespace plat::log
