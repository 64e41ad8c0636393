#include "platform/play/script.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/adsim/ad_sdk.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/media/screenshot.h"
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
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(s[i - 1])))) return s.substr(0, i);
  return s;
}

bool number(std::string_view s, double& out) {
  std::string copy(s);
  char* end = nullptr;
  out = std::strtod(copy.c_str(), &end);
  return !copy.empty() && end == copy.c_str() + copy.size() && std::isfinite(out);
}
}  // namespace

std::vector<ScriptCommand> parseScript(std::string_view text, const std::string& label) {
  std::vector<ScriptCommand> out;
  int lineNo = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    const size_t nl = text.find('\n', pos);
    const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++lineNo;
    const std::string_view line = trim(stripComment(raw));
    if (line.empty()) continue;
    const size_t space = line.find_first_of(" \t");
    const std::string_view word = line.substr(0, space);
    const std::string_view rest = space == std::string_view::npos ? std::string_view{} : trim(line.substr(space));
    auto fail = [&](const std::string& why) -> void {
      throw ScriptError(label + ":" + std::to_string(lineNo) + ": " + why + ": " + std::string(line));
    };
    ScriptCommand c;
    c.line = lineNo;
    if (word == "wait") {
      c.kind = ScriptCommand::Kind::Wait;
      if (!number(rest, c.seconds) || c.seconds < 0) fail("wait takes a number of seconds");
    } else if (word == "tap") {
      c.kind = ScriptCommand::Kind::Tap;
      c.text = std::string(rest);
      if (c.text.empty()) fail("tap takes the name of an object");
    } else if (word == "tap-at") {
      c.kind = ScriptCommand::Kind::TapAt;
      const size_t sp = rest.find_first_of(" \t");
      double x = 0, y = 0;
      if (sp == std::string_view::npos || !number(rest.substr(0, sp), x) || !number(trim(rest.substr(sp)), y))
        fail("tap-at takes two numbers, x and y in design pixels");
      c.point = {static_cast<float>(x), static_cast<float>(y)};
    } else if (word == "key") {
      c.kind = rest == "escape" ? ScriptCommand::Kind::KeyEscape : ScriptCommand::Kind::WindowKey;
      c.text = std::string(rest);
      if (rest != "escape" && rest != "f11" && rest != "alt+enter") fail("the keys are escape, f11 and alt+enter");
    } else if (word == "focus") {
      c.kind = ScriptCommand::Kind::Focus;
      if (rest != "lost" && rest != "gained") fail("focus is lost or gained");
      c.focused = rest == "gained";
    } else if (word == "screenshot") {
      c.kind = ScriptCommand::Kind::Screenshot;
      c.text = std::string(rest);
      if (c.text.empty()) fail("screenshot takes a file name");
    } else if (word == "quit") {
      if (!rest.empty()) fail("quit takes nothing");
    } else {
      fail("unknown command " + std::string(word));
    }
    out.push_back(std::move(c));
  }
  return out;
}

namespace {
// Presses the object's control; false when it has none.
bool pressControl(Engine& engine, Object& obj, const std::string& where) {
  Component* control = Input::controlOf(obj);
  if (!control) return false;
  if (!engine.service<Input>().click(*control))
    log::info(where + ": \"" + obj.name() + (Input::inWorld(*control) ? "\" cannot be touched" : "\" is not interactable"));
  return true;
}
}  // namespace

int playScript(Engine& engine, const std::vector<ScriptCommand>& commands, const std::string& label, double step,
               const FrameRunner& runFrame, const WindowKeys& windowKeys) {
  double clock = engine.time();
  for (const ScriptCommand& c : commands) {
    const std::string where = label + ":" + std::to_string(c.line);
    switch (c.kind) {
      case ScriptCommand::Kind::Wait:
        clock += c.seconds;
        while (engine.time() + step / 2 < clock)
          if (!runFrame()) return 0;
        break;
      case ScriptCommand::Kind::Tap: {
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
      case ScriptCommand::Kind::TapAt: engine.service<Input>().pressAt(c.point); break;
      case ScriptCommand::Kind::KeyEscape: engine.service<Input>().keyDown(Key::Escape); break;
      case ScriptCommand::Kind::WindowKey:
        if (windowKeys) windowKeys(c.text);
        break;
      case ScriptCommand::Kind::Focus: AdSdk::systemFocusChanged(engine, c.focused); break;
      case ScriptCommand::Kind::Screenshot:
        if (!savePngFile(engine.service<Graphics>().screenshot(), c.text)) return 1;
        break;
      case ScriptCommand::Kind::Quit: return 0;
    }
    if (engine.quitRequested()) return 0;
  }
  return 0;
}

}  // namespace plat
