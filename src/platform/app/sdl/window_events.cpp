#include "platform/app/sdl/window_events.h"

#include <optional>

#include <SDL.h>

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
}  // namespace

bool pumpEvents(Engine& engine, WindowRenderer& window, bool acceptInput, Recorder* recorder) {
  const Input& input = engine.service<Input>();
  Graphics& graphics = engine.service<Graphics>();
  // The game takes input the way a script gives it, so a recording of it plays the same.
  auto give = [&](const ScriptCommand& c) {
    if (recorder) recorder->input(c);
    playInput(engine, c);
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
      // A move without a press held changes nothing, and is not recorded.
      case SDL_MOUSEMOTION:
        if (acceptInput && e.motion.which != SDL_TOUCH_MOUSEID && input.pointerHeld())
          give(command(ScriptCommand::Kind::Drag,
                       window.toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
        break;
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
  return open;
}

}  // namespace plat
