#pragma once
// Scripted play: one command a line, `#` starting a comment.
//   wait S            advance game time by S seconds
//   tap NAME          press the control of the first active object named NAME
//   tap-at X Y        press at design pixels (720x1280, y down)
//   press X Y         / drag X Y / release X Y: the pointer's own steps, as
//                     a recorded session has them (a held press spans frames)
//   key escape        the back key
//   key tab           / shift+tab, left, right, up, down: move the keyboard's focus
//   key enter         / key space: press the focused control
//   key f11           / key alt+enter: the window's full-screen keys (nothing headless)
//   hover X Y         a mouse pointer comes to rest at design pixels; hover off: it left
//   focus lost        / focus gained: keyboard focus going to another window
//                     and back; the game goes on as it is
//   hide              / show: the window minimised or hidden, then back; the
//                     app leaves the foreground and returns, as on a phone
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
  enum class Kind {
    Wait, Tap, TapAt, Press, Drag, Release, KeyEscape, GameKey, WindowKey, Hover, Focus, Hide, Show, Screenshot, Quit
  };
  Kind kind = Kind::Quit;
  int line = 0;  // where it was read; not part of what it does
  double seconds = 0;  // Wait
  std::string text;    // Tap: the name; Screenshot: the file; GameKey, WindowKey: the key
  Vec2 point;          // TapAt, Press, Drag, Release, Hover
  bool away = false;   // Hover: the pointer left
  bool focused = false;
};

// A number as the lines write it: the shortest text that reads back exactly.
std::string scriptNumber(double value);
// The word a command's line starts with (`key` for both kinds of key).
std::string_view commandWord(ScriptCommand::Kind kind);
// The line that parseScript reads back as the same command, without its
// newline; numbers are written so that they read back exactly.
std::string formatCommand(const ScriptCommand& command);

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

// Gives an input command (tap-at, press, drag, release, hover, the game's
// keys, focus, hide, show) to the game as a player's input reaches it; false
// for any other command.
bool playInput(Engine& engine, const ScriptCommand& command);

class Recorder;

// Plays the commands. 0 when the script ran to its end (or the game quit),
// 2 with an error line naming the script line when a tap finds no such
// object or control, 1 when a screenshot cannot be written. With a
// recorder each command but the waits is recorded as it is played (the
// frames are the runner's to count).
int playScript(Engine& engine, const std::vector<ScriptCommand>& commands, const std::string& label, double step,
               const FrameRunner& runFrame, const WindowKeys& windowKeys = {}, Recorder* recorder = nullptr);

}  // namespace plat
