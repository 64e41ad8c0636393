#pragma once
// Scripted play: one command a line, `#` starting a comment.
//   wait S            advance game time by S seconds
//   tap NAME          press the control of the first active object named NAME
//   tap-at X Y        press at design pixels (720x1280, y down)
//   key escape        the back key
//   key f11           / key alt+enter: the window's full-screen keys (nothing headless)
//   focus lost        / focus gained
//   screenshot FILE   the current frame as PNG at the design resolution
//   quit
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"

namespace plat {

struct ScriptCommand {
  enum class Kind { Wait, Tap, TapAt, KeyEscape, WindowKey, Focus, Screenshot, Quit };
  Kind kind = Kind::Quit;
  int line = 0;
  double seconds = 0;  // Wait
  std::string text;    // Tap: the name; Screenshot: the file; WindowKey: the key
  Vec2 point;          // TapAt
  bool focused = false;
};

// A line that is not a command; the message names the file and line.
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<ScriptCommand> parseScript(std::string_view text, const std::string& label);

// Runs one frame of `step` seconds; false when the game has quit.
using FrameRunner = std::function<bool()>;
// Presses a key that belongs to the window ("f11", "alt+enter").
using WindowKeys = std::function<void(const std::string& key)>;

// Plays the commands. 0 when the script ran to its end (or the game quit),
// 2 with an error line naming the script line when a tap finds no such
// object or control, 1 when a screenshot cannot be written.
int playScript(Engine& engine, const std::vector<ScriptCommand>& commands, const std::string& label, double step,
               const FrameRunner& runFrame, const WindowKeys& windowKeys = {});

}  // namespace plat
