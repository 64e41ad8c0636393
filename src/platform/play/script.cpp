/*
 * Reads a play script into commands, writes commands back as lines, and plays them on a running
 * game. parseScript checks the whole text before anything is played and throws ScriptError naming
 * the line; formatCommand writes the lines it reads, and both take their words from kWords.
 * playScript goes through the commands in order: it runs frames for waits, finds and presses named
 * objects itself, and leaves raw input to playInput. Numbers are written in their shortest exact
 * form, so a written script replays with the same values.
 */
#include "platform/play/script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "platform/adsim/ad_sdk.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/media/screenshot.h"
#include "platform/play/recorder.h"
#include "platform/render/graphics.h"
#include "platform/ui/input.h"

namespace plat {

namespace {
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A `#` at the start or after a space begins a comment.
std::string_view stripComment(std::string_view s) {
  // So "tap Level#2" keeps its name, while "tap Level #2" taps Level.
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(s[i - 1])))) return s.substr(0, i);
  return s;
}

// strtod needs a terminated string, hence the copy. The whole text must be used up, so "1.5s"
// fails, and so do an empty text, "inf" and numbers too large for a double.
bool number(std::string_view s, double& out) {
  std::string copy(s);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}

// A point read straight as floats, so a written one reads back to the bit.
bool point(std::string_view s, Vec2& out) {
  const size_t sp = s.find_first_of(" \t");
  if (sp == std::string_view::npos) return false;
  // Only the first gap splits the two, so a third number stays in y and fails there, as strtof
  // stops at the space. A comma after x fails the same way.
  const std::string x(s.substr(0, sp)), y(trim(s.substr(sp)));
  char *endX = nullptr, *endY = nullptr;
  out = {std::strtof(x.c_str(), &endX), std::strtof(y.c_str(), &endY)};
  return !x.empty() && !y.empty() && endX == x.c_str() + x.size() && endY == y.c_str() + y.size() &&
         std::isfinite(out.x) && std::isfinite(out.y);
}

template <class T>
std::string shortest(T v) {
  char buf[64];
  // Without a precision to_chars gives the fewest digits that read back to the same value of that
  // type, so the float 0.1 is written "0.1" and not 0.10000000149011612. 64 bytes hold any float
  // or double in this form, so the error code is not looked at.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// A coordinate read back with strtof is the float written.
std::string coordinates(Vec2 p) { return shortest(p.x) + " " + shortest(p.y); }

using Kind = ScriptCommand::Kind;
struct Word {
  Kind kind;
  std::string_view word;
};
// The one list of command words, for reading and for writing.
constexpr Word kWords[] = {
    {Kind::Wait, "wait"},       {Kind::Tap, "tap"},         {Kind::TapAt, "tap-at"},
    {Kind::Press, "press"},     {Kind::Drag, "drag"},       {Kind::Release, "release"},
    {Kind::KeyEscape, "key"},   {Kind::GameKey, "key"},     {Kind::WindowKey, "key"},
    {Kind::Hover, "hover"},     {Kind::Focus, "focus"},     {Kind::Hide, "hide"},
    {Kind::Show, "show"},       {Kind::Screenshot, "screenshot"}, {Kind::Quit, "quit"},
};
// The game's own keys by the names the lines give them.
struct NamedKey {
  std::string_view name;
  Key key;
};
constexpr NamedKey kGameKeys[] = {
    {"tab", Key::Tab},   {"shift+tab", Key::BackTab}, {"enter", Key::Enter}, {"space", Key::Space},
    {"left", Key::Left}, {"right", Key::Right},       {"up", Key::Up},       {"down", Key::Down},
};
// Names must match exactly, case included; null means the key is not one of the game's.
const NamedKey* gameKey(std::string_view name) {
  const auto* k = std::find_if(std::begin(kGameKeys), std::end(kGameKeys), [&](const NamedKey& n) { return n.name == name; });
  return k == std::end(kGameKeys) ? nullptr : k;
}
}  // namespace

std::string scriptNumber(double value) { return shortest(value); }

std::string_view commandWord(Kind kind) {
  for (const Word& w : kWords)
    if (w.kind == kind) return w.word;
  return {};
}

// Gives one line without its line break: a press at 12.5 and 300 becomes "press 12.5 300".
std::string formatCommand(const ScriptCommand& c) {
  std::string line(commandWord(c.kind));
  switch (c.kind) {
    case Kind::Wait: return line + " " + scriptNumber(c.seconds);
    case Kind::TapAt:
    case Kind::Press:
    case Kind::Drag:
    case Kind::Release: return line + " " + coordinates(c.point);
    case Kind::KeyEscape: return line + " escape";
    case Kind::Hover: return line + " " + (c.away ? std::string("off") : coordinates(c.point));
    case Kind::Focus: return line + (c.focused ? " gained" : " lost");
    case Kind::Tap:
    case Kind::GameKey:
    case Kind::WindowKey:
    case Kind::Screenshot: return line + " " + c.text;
    case Kind::Hide:
    case Kind::Show:
    case Kind::Quit: return line;
  }
  return line;
}

std::vector<ScriptCommand> parseScript(std::string_view text, const std::string& label) {
  std::vector<ScriptCommand> out;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t nl = text.find('\n', pos);
    const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // A last line needs no line break; after it pos is put past the end, which stops the loop.
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    // Trimming also takes the carriage return of a Windows line ending.
    const std::string_view line = trim(stripComment(raw));
    if (line.empty()) continue;
    const size_t space = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view{} : trim(line.substr(space));
    // Throws, so the code after a call may rely on its test having passed, as the use of known
    // does.
    auto fail = [&](const std::string& why) -> void {
      throw ScriptError(label + ":" + std::to_string(lineNo) + ": " + why + ": " + std::string(line));
    };
    // The three key kinds share one word, so this finds KeyEscape for all of them and the switch
    // below picks the right one.
    const Word* known = std::find_if(std::begin(kWords), std::end(kWords), [&](const Word& w) { return w.word == word; });
    if (known == std::end(kWords)) fail("unknown command " + std::string(word));
    ScriptCommand c;
    c.kind = known->kind;
    c.line = lineNo;
    switch (c.kind) {
      case Kind::Wait:
        if (!number(rest, c.seconds) || c.seconds < 0) fail("wait takes a number of seconds");
        break;
      case Kind::Tap:
      case Kind::Screenshot:
        c.text = std::string(rest);
        if (c.text.empty()) fail(c.kind == Kind::Tap ? "tap takes the name of an object" : "screenshot takes a file name");
        break;
      case Kind::TapAt:
      case Kind::Press:
      case Kind::Drag:
      case Kind::Release:
        if (!point(rest, c.point)) fail(std::string(word) + " takes two numbers, x and y in design pixels");
        break;
      case Kind::KeyEscape:
      case Kind::GameKey:
      case Kind::WindowKey:
        // "key tab" becomes GameKey and "key f11" WindowKey. Unknown names land in WindowKey as
        // well, which is why the next check lets only its two names through.
        c.kind = rest == "escape" ? Kind::KeyEscape : gameKey(rest) ? Kind::GameKey : Kind::WindowKey;
        if (c.kind != Kind::KeyEscape) c.text = std::string(rest);
        if (c.kind == Kind::WindowKey && rest != "f11" && rest != "alt+enter")
          fail("the keys are escape, tab, shift+tab, enter, space, left, right, up, down, f11 and alt+enter");
        break;
      case Kind::Hover:
        c.away = rest == "off";
        if (!c.away && !point(rest, c.point)) fail("hover takes two numbers, x and y in design pixels, or off");
        break;
      case Kind::Focus:
        if (rest != "lost" && rest != "gained") fail("focus is lost or gained");
        c.focused = rest == "gained";
        break;
      case Kind::Hide:
      case Kind::Show:
      case Kind::Quit:
        if (!rest.empty()) fail(std::string(word) + " takes nothing");
        break;
    }
    out.push_back(std::move(c));
  }
  return out;
}

// False means the command is not plain input and is the caller's to handle: Wait, Tap, WindowKey,
// Screenshot and Quit.
bool playInput(Engine& engine, const ScriptCommand& c) {
  Input& input = engine.service<Input>();
  switch (c.kind) {
    case Kind::TapAt: input.pressAt(c.point); return true;
    case Kind::Press: input.pointerDown(c.point); return true;
    case Kind::Drag: input.pointerMove(c.point); return true;
    case Kind::Release: input.pointerUp(c.point); return true;
    case Kind::KeyEscape: input.keyDown(Key::Escape); return true;
    case Kind::GameKey:
      if (const NamedKey* k = gameKey(c.text)) input.keyDown(k->key);
      return true;
    case Kind::Hover: input.pointerAt(c.away ? std::nullopt : std::optional<Vec2>(c.point)); return true;
    // Keyboard focus moving between windows is not the app leaving the
    // foreground; a window hidden or minimised and brought back is.
    case Kind::Focus: return true;
    case Kind::Hide: AdSdk::systemFocusChanged(engine, false); return true;
    case Kind::Show: AdSdk::systemFocusChanged(engine, true); return true;
    default: return false;
  }
}

namespace {
// Presses the object's control; false when it has none.
bool pressControl(Engine& engine, Object& obj, const std::string& where) {
  Component* control = Input::controlOf(obj);
  if (!control) return false;
  if (!engine.service<Input>().click(*control))
    log::info(where + ": \"" + obj.name() + (Input::inWorld(*control) ? "\" cannot be touched" : "\" is not interactable"));
  // True even when the click was refused: that is noted and the script goes on, while a missing
  // control ends it.
  return true;
}
}  // namespace

int playScript(Engine& engine, const std::vector<ScriptCommand>& commands, const std::string& label, double step,
               const FrameRunner& runFrame, const WindowKeys& windowKeys, Recorder* recorder) {
  // The clock adds up the waits asked for, apart from the frames run, so rounding does not build
  // up. With frames of 0.5 from time 0, a wait of 0.7 runs one frame and a second such wait runs
  // two, ending at 1.5 for the 1.4 asked.
  double clock = engine.time();
  for (const ScriptCommand& c : commands) {
    const std::string where = label + ":" + std::to_string(c.line);
    // Recorded before it is played, so a command that crashes the game is in the recording. Waits
    // are left out, as the recorder makes its own from the frames it counts.
    if (recorder && c.kind != ScriptCommand::Kind::Wait) recorder->input(c);
    switch (c.kind) {
      case ScriptCommand::Kind::Wait:
        clock += c.seconds;
        while (engine.time() + step / 2 < clock)
          if (!runFrame()) return 0;
        break;
      case ScriptCommand::Kind::Tap: {
        // Only active objects are found, so a tap on something not yet shown stops the script with
        // 2.
        Object* obj = engine.find(c.text);
        if (!obj) {
          log::error(where + ": no active object named \"" + c.text + "\"");
          return 2;
        }
        // A script's tap stands for a finger: it cannot reach what an ad covers.
        if (const AdSdk* ads = engine.findService<AdSdk>(); ads && ads->covers(*obj)) {
          log::info(where + ": \"" + c.text + "\" is under an advertisement");
          break;
        }
        if (!pressControl(engine, *obj, where)) {
          log::error(where + ": \"" + c.text + "\" has no button");
          return 2;
        }
        break;
      }
      case ScriptCommand::Kind::TapAt:
      case ScriptCommand::Kind::Press:
      case ScriptCommand::Kind::Drag:
      case ScriptCommand::Kind::Release:
      case ScriptCommand::Kind::KeyEscape:
      case ScriptCommand::Kind::GameKey:
      case ScriptCommand::Kind::Hover:
      case ScriptCommand::Kind::Focus:
      case ScriptCommand::Kind::Hide:
      case ScriptCommand::Kind::Show: playInput(engine, c); break;
      case ScriptCommand::Kind::WindowKey:
        // windowKeys may be empty; then the key does nothing.
        if (windowKeys) windowKeys(c.text);
        break;
      case ScriptCommand::Kind::Screenshot:
        if (!savePngFile(engine.service<Graphics>().screenshot(), c.text)) return 1;
        break;
      case ScriptCommand::Kind::Quit: return 0;
    }
    // A game that asked to quit gets no further commands, and the script still counts as played,
    // with 0.
    if (engine.quitRequested()) return 0;
  }
  return 0;
}

}  // namespace plat
