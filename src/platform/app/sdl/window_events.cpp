#include "platform/app/sdl/window_events.h"

#include <optional>

#include <SDL.h>

#include <optional>
#include <utility>

#include "platform/render/graphics.h"
#include "platform/ui/input.h"

namespace plat {

namespace {
// The window's pixels are gone or stale. Input is not: what it changes
// differs in the next frame's drawing calls, and only that is redrawn.
bool losesPixels(const SDL_Event& e) {
  // The accelerated window's kept target too, with the device that held it.
  if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) return true;
  if (e.type != SDL_WINDOWEVENT) return false;
  const Uint8 w = e.window.event;
  return w == SDL_WINDOWEVENT_EXPOSED || w == SDL_WINDOWEVENT_SIZE_CHANGED || w == SDL_WINDOWEVENT_SHOWN ||
         w == SDL_WINDOWEVENT_RESTORED;
}

std::optional<WindowChange> visibilityChange(Uint8 event) {
  switch (event) {
    case SDL_WINDOWEVENT_SHOWN: return WindowChange::Shown;
    case SDL_WINDOWEVENT_HIDDEN: return WindowChange::Hidden;
    case SDL_WINDOWEVENT_MINIMIZED: return WindowChange::Minimized;
    case SDL_WINDOWEVENT_MAXIMIZED: return WindowChange::Maximized;
    case SDL_WINDOWEVENT_RESTORED: return WindowChange::Restored;
    case SDL_WINDOWEVENT_EXPOSED: return WindowChange::Exposed;
    default: return std::nullopt;
  }
}

ScriptCommand command(ScriptCommand::Kind kind, Vec2 point = {}) {
  ScriptCommand c;
  c.kind = kind;
  c.point = point;
  return c;
}

// The game's keys that move and press the focus, by the names scripts give them.
const char* focusKey(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_TAB: return (k.mod & KMOD_SHIFT) ? "shift+tab" : "tab";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "enter";
    case SDLK_SPACE: return "space";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    default: return nullptr;
  }
}
}  // namespace

bool pumpEvents(Engine& engine, WindowRenderer& window, bool acceptInput, Recorder* recorder) {
  const Input& input = engine.service<Input>();
  Graphics& graphics = engine.service<Graphics>();
  // The game takes input the way a script gives it, so a recording of it plays the same.
  auto deliver = [&](const ScriptCommand& c) {
    if (recorder) recorder->input(c);
    playInput(engine, c);
  };
  // A resting pointer's moves count once per call, where it ended, before
  // whatever came after them.
  std::optional<ScriptCommand> rest;
  auto settleHover = [&] {
    if (rest) deliver(*std::exchange(rest, std::nullopt));
  };
  auto give = [&](const ScriptCommand& c) {
    settleHover();
    deliver(c);
  };
  SDL_Event e;
  bool open = true;
  while (SDL_PollEvent(&e)) {
    if (losesPixels(e)) graphics.invalidate();
    switch (e.type) {
      case SDL_QUIT: open = false; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          ScriptCommand focus = command(ScriptCommand::Kind::Focus);
          focus.focused = e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
          give(focus);
        }
        if (const auto change = visibilityChange(e.window.event))
          if (const auto back = window.visibility().note(*change))
            give(command(*back ? ScriptCommand::Kind::Show : ScriptCommand::Kind::Hide));
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) window.noteMoved();
        if (e.window.event == SDL_WINDOWEVENT_LEAVE && acceptInput) {
          rest = command(ScriptCommand::Kind::Hover);
          rest->away = true;
        }
        break;
      case SDL_KEYDOWN:
        if (e.key.repeat) break;
        // The window's own keys, so they work in scripted play as well;
        // Escape stays the game's back key.
        if (e.key.keysym.sym == SDLK_F11 ||
            ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT))) {
          if (recorder && acceptInput) {
            ScriptCommand key = command(ScriptCommand::Kind::WindowKey);
            key.text = e.key.keysym.sym == SDLK_F11 ? "f11" : "alt+enter";
            recorder->input(key);
          }
          window.toggleFullscreen();
        } else if (acceptInput && e.key.keysym.sym == SDLK_ESCAPE) {
          give(command(ScriptCommand::Kind::KeyEscape));
        } else if (const char* name = focusKey(e.key.keysym); acceptInput && name) {
          ScriptCommand key = command(ScriptCommand::Kind::GameKey);
          key.text = name;
          give(key);
        }
        break;
      // Touches also arrive as mouse events marked SDL_TOUCH_MOUSEID; those are skipped.
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (!acceptInput || e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        const Vec2 p = window.toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        give(command(e.type == SDL_MOUSEBUTTONDOWN ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Release, p));
        break;
      }
      // A move with a press held drags; without, the pointer rests somewhere new.
      case SDL_MOUSEMOTION: {
        if (!acceptInput || e.motion.which == SDL_TOUCH_MOUSEID) break;
        const Vec2 p = window.toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        if (input.pointerHeld())
          give(command(ScriptCommand::Kind::Drag, p));
        else
          rest = command(ScriptCommand::Kind::Hover, p);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!acceptInput) break;
        int w = 1, h = 1;
        SDL_GetWindowSize(window.window(), &w, &h);
        const Vec2 p = window.toDesign(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        if (e.type == SDL_FINGERMOTION && !input.pointerHeld()) break;
        give(command(e.type == SDL_FINGERDOWN     ? ScriptCommand::Kind::Press
                     : e.type == SDL_FINGERMOTION ? ScriptCommand::Kind::Drag
                                                  : ScriptCommand::Kind::Release,
                     p));
        break;
      }
      default: break;
    }
  }
  settleHover();
  // The hand over what a click would press, as a desktop shows links.
  window.showHandPointer(input.hoveredControl() != nullptr);
  return open;
}

}  // namespace plat
