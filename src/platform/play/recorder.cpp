/*
 * Counts the frames since the last line and turns them into a wait before the next input or the
 * end, so the script keeps the order of play. Once finish has run, writeLine drops everything.
 */
#include "platform/play/recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"

namespace plat {

// A second's worth of frames, but at least one: a step of 0.1 gives 10, while 3 rounds to 0 and is
// raised to 1.
Recorder::Recorder(std::ostream& out, double step)
    : out_(out), step_(step), waitFrames_(std::max(1L, std::lround(1 / step))) {}

void Recorder::writeLine(const std::string& line) {
  if (finished_) return;
  out_ << line << '\n' << std::flush;
  if (!out_ && !complained_) {
    log::error("The recording could not be written in full");
    complained_ = true;
  }
}

void Recorder::note(std::string_view text) { writeLine("# " + std::string(text)); }

void Recorder::writeWait() {
  if (frames_ == 0) return;
  ScriptCommand wait;
  wait.kind = ScriptCommand::Kind::Wait;
  wait.seconds = static_cast<double>(frames_) * step_;
  frames_ = 0;
  writeLine(formatCommand(wait));
}

void Recorder::frame() {
  // A long quiet spell is written a second at a time, so little is lost to a crash.
  if (++frames_ >= waitFrames_) writeWait();
}

void Recorder::input(const ScriptCommand& command) {
  writeWait();
  writeLine(formatCommand(command));
}

void Recorder::finish() {
  if (finished_) return;
  writeWait();
  writeLine(formatCommand(ScriptCommand{}));
  finished_ = true;
}

}  // namespace plat
