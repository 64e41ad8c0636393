#pragma once
// Records a session as a script that `--script` plays again: each input as
// it reached the game, and between them waits for the frames that ran. The
// session runs on the fixed step the replay uses, so a wait of so many
// frames is the same game time in both. Every line is flushed as it is
// written: a session that ends in a crash keeps what was played, but for
// at most the last second of frames after its last input. A line that
// cannot be written (a full disk) costs one error line; the game plays on.
#include <ostream>
#include <string_view>

#include "platform/play/script.h"

namespace plat {

class Recorder {
 public:
  // `step`: the session's frame length, the replay's --step.
  Recorder(std::ostream& out, double step);
  ~Recorder() { finish(); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;

  // A comment line (`# ...`), for the header.
  void note(std::string_view text);
  // One frame ran.
  void frame();
  // Input that reached the game before the next frame; record it before it
  // is given, so a fault it causes finds it written.
  void input(const ScriptCommand& command);
  // The frames since the last line and `quit`; once, and nothing after.
  void finish();

 private:
  void writeLine(const std::string& line);
  void writeWait();

  std::ostream& out_;
  double step_;
  long waitFrames_;
  long frames_ = 0;
  bool finished_ = false;
  bool complained_ = false;
};

}  // namespace plat
