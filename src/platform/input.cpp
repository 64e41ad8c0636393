/*
 * Turns pointer and key events into presses on UI buttons, sliders and sprite buttons. A pointer
 * press finds its target once and remembers it; moves feed a held slider, and release looks again,
 * pressing a button only if the pointer is still over the same one. UI is tested before the world,
 * so anything it hits hides the sprites behind it. Escape is held back until the next frame
 * begins.
 */
#include "platform/input.h"

#include "platform/graphics.h"
#include "platform/object.h"
#include "platform/scene_walk.h"
#include "platform/sprite_button.h"
#include "platform/sprite_renderer.h"
#include "platform/ui.h"
#include "platform/ui_controls.h"

namespace plat {

Object* Input::Target::object() const {
  if (Button* b = button.tryGet()) return &b->object();
  if (Slider* s = slider.tryGet()) return &s->object();
  if (SpriteButton* w = worldButton.tryGet()) return &w->object();
  return nullptr;
}

void Input::keyDown(Key key) {
  if (key == Key::Escape) pendingBack_ = true;
}

void Input::beforeUpdate() {
  // An Escape that arrives between frames shows for exactly one frame, and several in that gap
  // count as one.
  backDown_ = pendingBack_;
  pendingBack_ = false;
}

Input::Target Input::targetAt(Vec2 point) const {
  Target t;
  const std::vector<Ui::Hit> hits = engine_.service<Ui>().hitsAt(point);
  if (!hits.empty()) {
    // The topmost UI object decides; a label on a button counts as the button.
    for (Object* o = hits.front().object; o; o = o->parent()) {
      Button* b = o->getComponent<Button>();
      Slider* s = o->getComponent<Slider>();
      if (b && b->isActiveAndEnabled()) {
        if (b->interactable()) t.button = b;
        // The nearest active control ends the climb even when it is not interactable, so a greyed
        // button does not pass the press to a control above it.
        break;
      }
      if (s && s->isActiveAndEnabled()) {
        if (s->interactable()) t.slider = s;
        break;
      }
    }
    // A UI hit without a usable control still stops the press from reaching the world.
    t.blocked = !t.button && !t.slider;
    return t;
  }
  Graphics& g = engine_.service<Graphics>();
  const WorldView view = g.viewFor(g.mainCamera(), {0, 0, kDesignWidth, kDesignHeight});
  const Vec2 world = view.toWorld(point);
  SpriteButton* best = nullptr;
  int bestOrder = 0;
  walkActive(engine_, [&](Object& o) {
    for (SpriteButton* sb : o.getComponents<SpriteButton>()) {
      if (!sb->touchable()) continue;
      bool inside = false;
      for (const BoxCollider2D* c : o.getComponents<BoxCollider2D>())
        if (c->enabled() && c->containsWorldPoint(world)) inside = true;
      if (!inside) continue;
      const SpriteRenderer* r = o.getComponentInChildren<SpriteRenderer>();
      // A button with no renderer on itself or its children competes at order 0.
      const int order = r ? r->sortingOrder() : 0;
      // Later in scene order draws on top, so it wins ties.
      if (!best || order >= bestOrder) {
        best = sb;
        bestOrder = order;
      }
    }
  });
  t.worldButton = best;
  return t;
}

void Input::pointerDown(Vec2 point) {
  held_ = true;
  pressed_ = targetAt(point);
  if (Button* b = pressed_.button.tryGet()) {
    b->setHeld(true);
    engine_.service<Ui>().setSelectedObject(&b->object());
  } else if (Slider* s = pressed_.slider.tryGet()) {
    engine_.service<Ui>().setSelectedObject(&s->object());
    dragSlider(point);
  } else if (SpriteButton* w = pressed_.worldButton.tryGet()) {
    w->setHeld(true);
  }
}

void Input::pointerMove(Vec2 point) {
  if (held_ && pressed_.slider) dragSlider(point);
}

void Input::pointerUp(Vec2 point) {
  if (!held_) return;
  held_ = false;
  // Copied and cleared before any handler runs, so press() finds no pointer press still in
  // progress.
  const Target was = pressed_;
  pressed_ = {};
  const Target now = targetAt(point);
  if (Button* b = was.button.tryGet()) {
    b->setHeld(false);
    if (now.button.is(b)) b->press();
  } else if (SpriteButton* w = was.worldButton.tryGet()) {
    w->setHeld(false);
    if (now.worldButton.is(w)) w->press();
  }
}

// A whole click at one point. The target is taken before the release clears it, and is null when
// nothing usable was there.
Object* Input::pressAt(Vec2 point) {
  pointerDown(point);
  Object* reached = pressed_.object();
  pointerUp(point);
  return reached;
}

void Input::dragSlider(Vec2 point) {
  Slider* s = pressed_.slider.tryGet();
  if (!s) return;
  const auto at = engine_.service<Ui>().locate(s->object(), point);
  // A box without width would make the division below meaningless.
  if (!at || at->box.size().x <= 0) return;
  // The position becomes a fraction of the box width: with min.x -100 and width 200, a local x of
  // -50 gives 0.25. Outside the box it falls below 0 or above 1.
  s->dragTo((at->local.x - at->box.min.x) / at->box.size().x);
}

// Drops the press without firing it, so a later pointerUp does nothing.
void Input::sceneUnloading() {
  held_ = false;
  pressed_ = {};
}

}  // namespace plat
