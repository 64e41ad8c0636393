#include "platform/ui/input.h"

#include <algorithm>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/scene_walk.h"
#include "platform/render/graphics.h"
#include "platform/ui/back_panel.h"
#include "platform/ui/pressable.h"
#include "platform/ui/ui.h"

namespace plat {

namespace {
Pressable* pressable(const Ref<Component>& c) { return dynamic_cast<Pressable*>(c.tryGet()); }
}  // namespace

Object* Input::Target::object() const {
  Component* c = control.tryGet();
  return c ? &c->object() : nullptr;
}

void Input::keyDown(Key key) {
  if (key != Key::Escape) return;
  if (backCatcher_ && backCatcher_()) return;
  pendingBack_ = true;
}

void Input::beforeUpdate() {
  backDown_ = std::exchange(pendingBack_, false);
  if (!backDown_) return;
  if (BackPanel* top = topPanel()) {
    backDown_ = false;
    top->back();
  }
}

void Input::panelOpened(BackPanel& panel) {
  panelClosed(panel);
  panels_.emplace_back(&panel);
}

void Input::panelClosed(const BackPanel& panel) {
  std::erase_if(panels_, [&](const Ref<BackPanel>& p) { return !p || p.is(&panel); });
}

BackPanel* Input::topPanel() {
  std::erase_if(panels_, [](const Ref<BackPanel>& p) { return !p || p->destroyed(); });
  return panels_.empty() ? nullptr : panels_.back().tryGet();
}

Component* Input::controlOf(const Object& obj) {
  for (const auto& c : obj.components())
    if (!c->destroyed() && dynamic_cast<Pressable*>(c.get())) return c.get();
  return nullptr;
}

bool Input::inWorld(const Component& control) { return dynamic_cast<const WorldPressable*>(&control) != nullptr; }

Input::Target Input::targetAt(Vec2 point) const {
  Target t;
  const std::vector<Ui::Hit> hits = engine_.service<Ui>().hitsAt(point);
  if (!hits.empty()) {
    // The topmost UI object decides; a label on a button counts as the button.
    bool decided = false;
    for (Object* o = hits.front().object; o && !decided; o = o->parent()) {
      for (const auto& c : o->components()) {
        auto* p = dynamic_cast<Pressable*>(c.get());
        if (!p || c->destroyed() || inWorld(*c) || !c->isActiveAndEnabled()) continue;
        if (p->takesRay()) {
          t.control = c.get();
          t.onScreen = true;
        }
        decided = true;
        break;
      }
    }
    t.blocked = !t.control;
    return t;
  }
  Graphics& g = engine_.service<Graphics>();
  const WorldView view = g.viewFor(g.mainCamera(), {0, 0, kDesignWidth, kDesignHeight});
  const Vec2 world = view.toWorld(point);
  Component* best = nullptr;
  int bestOrder = 0;
  walkActive(engine_, [&](Object& o) {
    for (const auto& c : o.components()) {
      auto* w = dynamic_cast<WorldPressable*>(c.get());
      int order = 0;
      if (!w || c->destroyed() || !w->takesRay() || !w->hitWorld(world, order)) continue;
      // Later in scene order draws on top, so it wins ties.
      if (!best || order >= bestOrder) {
        best = c.get();
        bestOrder = order;
      }
    }
  });
  t.control = best;
  return t;
}

void Input::select(Object& obj) { engine_.service<Ui>().selected_ = &obj; }

void Input::pointerDown(Vec2 point) {
  held_ = true;
  pressed_ = targetAt(point);
  Pressable* p = pressable(pressed_.control);
  if (!p) return;
  if (pressed_.onScreen) select(pressed_.control->object());
  p->onPress();
  p->onDrag(point);
}

void Input::pointerMove(Vec2 point) {
  if (!held_) return;
  if (Pressable* p = pressable(pressed_.control)) p->onDrag(point);
}

void Input::pointerUp(Vec2 point) {
  if (!held_) return;
  held_ = false;
  const Target was = pressed_;
  pressed_ = {};
  Pressable* p = pressable(was.control);
  if (!p) return;
  const bool over = targetAt(point).control.is(was.control.tryGet());
  if (over && was.onScreen) select(was.control->object());
  p->onRelease(over);
}

void Input::cancelPress() {
  if (!held_) return;
  held_ = false;
  const Target was = std::exchange(pressed_, {});
  if (Pressable* p = pressable(was.control)) p->onRelease(false);
}

Object* Input::pressAt(Vec2 point) {
  pointerDown(point);
  Object* reached = pressed_.object();
  pointerUp(point);
  return reached;
}

bool Input::click(Component& control) {
  auto* p = dynamic_cast<Pressable*>(&control);
  if (!p || control.destroyed() || !control.isActiveAndEnabled() || !p->takesRay()) return false;
  if (!inWorld(control)) select(control.object());
  p->onPress();
  p->onRelease(true);
  return true;
}

void Input::sceneUnloading() {
  held_ = false;
  pressed_ = {};
}

}  // namespace plat
