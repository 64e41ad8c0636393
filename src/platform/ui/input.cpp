/*
 * Turns pointer and key events into presses, hover, keyboard focus and back handling. A press
 * finds its target through targetAt(), UI first and then the world, and that target gets the drags
 * and the release until the pointer lifts. Focus keys act at once on the controls a press could
 * reach, while Escape waits in pendingBack_ for beforeUpdate(), which gives it to the top panel or
 * leaves it to the game. afterUpdate() works out hover and focus again, since an update may move,
 * cover or destroy controls.
 */
#include "platform/ui/input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/object.h"
#include "platform/core/scene_walk.h"
#include "platform/render/graphics.h"
#include "platform/ui/back_panel.h"
#include "platform/ui/pressable.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_controls.h"

namespace plat {

namespace {
// A control that is gone gives null here, as dynamic_cast of null is null, so callers need a
// single test.
Pressable* pressable(const Ref<Component>& c) { return dynamic_cast<Pressable*>(c.tryGet()); }

// The UI control of the object that takes presses now.
Component* uiControlOf(const Object& o) {
  for (const auto& c : o.components()) {
    auto* p = dynamic_cast<Pressable*>(c.get());
    if (p && !c->destroyed() && !Input::inWorld(*c) && c->isActiveAndEnabled() && p->takesRay()) return c.get();
  }
  return nullptr;
}

// The centre decides, since that is the point the keyboard code tests: a control half off the
// screen still counts while its centre is on it.
bool onScreen(const Ui::Placed& p) {
  return p.size.x >= 1 && p.size.y >= 1 && p.centre.x >= 0 && p.centre.x <= kDesignWidth && p.centre.y >= 0 &&
         p.centre.y <= kDesignHeight;
}

struct Reach {
  Component* control;
  Vec2 centre;
};

// Screen y grows downwards, so Up is negative.
Vec2 direction(Key key) {
  switch (key) {
    case Key::Left: return {-1, 0};
    case Key::Right: return {1, 0};
    case Key::Up: return {0, -1};
    default: return {0, 1};
  }
}
}  // namespace

Object* Input::Target::object() const {
  Component* c = control.tryGet();
  return c ? &c->object() : nullptr;
}

void Input::keyDown(Key key) {
  if (key != Key::Escape) return moveFocus(key);
  // The catcher comes first; when it returns true, neither a panel nor the game gets the key.
  if (backCatcher_ && backCatcher_()) return;
  // A flag, not a count: several Escapes before the next update act as one.
  pendingBack_ = true;
}

namespace {
// The UI controls a press at their centres would reach, in drawing order.
std::vector<Reach> reachableNow(const Input& input, Engine& engine) {
  std::vector<Reach> out;
  for (const Ui::Placed& p : engine.service<Ui>().placed()) {
    if (!onScreen(p)) continue;
    Component* c = uiControlOf(*p.object);
    // A control covered at its centre by something else resolves to another target and is left
    // out.
    if (c && input.targetAt(p.centre).control.is(c)) out.push_back({c, p.centre});
  }
  return out;
}
}  // namespace

bool Input::reachable(const Component& control) const {
  if (&control != uiControlOf(control.object())) return false;
  for (const Ui::Placed& p : engine_.service<Ui>().placed())
    if (p.object == &control.object()) return onScreen(p) && targetAt(p.centre).control.is(&control);
  return false;
}

// Null after a pointer press, and while the focused control is covered, off screen or gone, though
// focused_ itself keeps its value.
Component* Input::focusedControl() const {
  Component* f = keyboardUsed_ ? focused_.tryGet() : nullptr;
  return f && reachable(*f) ? f : nullptr;
}

void Input::showFocus(Component* control) {
  keyboardUsed_ = true;
  focused_ = control;
  engine_.service<Ui>().focused_ = control ? &control->object() : nullptr;
}

// Handles the keys that move or use the focus ring. Enter and Space click only a control that
// shows the ring.
void Input::moveFocus(Key key) {
  const std::vector<Reach> all = reachableNow(*this, engine_);
  if (all.empty()) return;
  Component* current = focusedControl();
  if (key == Key::Enter || key == Key::Space) {
    if (current) click(*current);
    return;
  }
  // Into a panel that covers the focused control: the ring goes back there once it closes.
  if (Component* covered = focused_.tryGet(); keyboardUsed_ && !current && covered && takesPresses(*covered) &&
                                              (behind_.empty() || !behind_.back().is(covered)))
    behind_.emplace_back(covered);
  // Reached from a press, the control the pointer pressed; else none.
  Component* from = current ? current : focused_.tryGet();
  const auto at = std::find_if(all.begin(), all.end(), [&](const Reach& r) { return r.control == from; });
  // i is -1 when the starting control is not among the reachable ones; each use below deals with
  // that before indexing.
  const long n = static_cast<long>(all.size()), i = at == all.end() ? -1 : at - all.begin();
  if (key == Key::Tab) return showFocus(all[static_cast<size_t>(i < 0 ? 0 : (i + 1) % n)].control);
  // Adding n keeps the remainder from going negative: with three controls, going back from 0 gives
  // (0 - 1 + 3) % 3 = 2.
  if (key == Key::BackTab) return showFocus(all[static_cast<size_t>(i < 0 ? n - 1 : (i - 1 + n) % n)].control);
  const bool forward = key == Key::Right || key == Key::Down;
  if (i < 0) return showFocus(forward ? all.front().control : all.back().control);
  // After a pointer press, the first arrow only brings the ring up on the pressed control, without
  // moving on.
  if (!current) return showFocus(from);
  // A slider uses Left and Right for its value, so the ring leaves it by Up, Down or Tab.
  if (auto* slider = dynamic_cast<Slider*>(current); slider && (key == Key::Left || key == Key::Right))
    return slider->nudge(forward ? 1 : -1);
  // The nearest that way, a step aside counting twice a step ahead.
  const Vec2 d = direction(key), here = all[static_cast<size_t>(i)].centre;
  const Reach* best = nullptr;
  float bestScore = 0;
  for (const Reach& r : all) {
    const Vec2 v = r.centre - here;
    // `ahead` is the distance along the arrow and `aside` the distance across it. For Right, a
    // control at (100, 30) from here scores 100 + 2 * 30 = 160 and loses to one at (150, 0) with
    // 150. Less than 1 ahead counts as level or behind.
    const float ahead = v.x * d.x + v.y * d.y, aside = std::abs(v.x * d.y - v.y * d.x);
    if (r.control == current || ahead < 1) continue;
    const float score = ahead + 2 * aside;
    if (!best || score < bestScore) best = &r, bestScore = score;
  }
  if (best) showFocus(best->control);
}

void Input::pointerAt(std::optional<Vec2> point) {
  pointer_ = point;
  hover();
}

void Input::hover() {
  // Nothing is hovered while a press is held.
  Component* over = pointer_ && !held_ ? targetAt(*pointer_).control.tryGet() : nullptr;
  hovered_ = over;
  // The Ui hears of its own controls alone; a world control is kept in hovered_.
  engine_.service<Ui>().setHovered(over && !inWorld(*over) ? &over->object() : nullptr);
}

void Input::afterUpdate() {
  hover();
  const Component* f = focusedControl();
  if (!f && keyboardUsed_) f = uncover();
  engine_.service<Ui>().focused_ = f ? &f->object() : nullptr;
}

bool Input::takesPresses(const Component& control) { return uiControlOf(control.object()) == &control; }

// Finds the control that gets the ring back after a covering panel closes, newest first. Entries
// that are gone or take no presses are dropped on the way, while one that is still covered ends
// the search and stays listed for a later update.
Component* Input::uncover() {
  // The focused control is gone, or covered itself: then it waits too.
  if (Component* f = focused_.tryGet(); f && takesPresses(*f)) return nullptr;
  while (!behind_.empty()) {
    Component* c = behind_.back().tryGet();
    if (c && reachable(*c)) {
      behind_.pop_back();
      focused_ = c;
      return c;
    }
    if (c && takesPresses(*c)) return nullptr;  // still covered
    behind_.pop_back();
  }
  return nullptr;
}

void Input::beforeUpdate() {
  // Taking the flag makes the back key last for one update.
  backDown_ = std::exchange(pendingBack_, false);
  if (!backDown_) return;
  if (BackPanel* top = topPanel()) {
    // Cleared before back() runs, so code called from onBack no longer sees the key.
    backDown_ = false;
    top->back();
  }
}

void Input::panelOpened(BackPanel& panel) {
  // Removed first, so a panel opened again is listed once, and on top.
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

// Finds what a press at the point would reach. The world is searched only when no UI object is hit
// there at all.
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
        // The nearest active control up the parents decides even when it takes no presses, so a
        // press on it does not fall through to a parent.
        decided = true;
        break;
      }
    }
    // UI without a usable control still stops the press from reaching the world.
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

// Starts a press; pointerUp() or cancelPress() must end it. held_ is set before hover() runs,
// because hover() reads it to clear the highlight.
void Input::pointerDown(Vec2 point) {
  held_ = true;
  pressed_ = targetAt(point);
  // The pointer is in use: the ring goes until the keyboard moves again, from what was pressed.
  keyboardUsed_ = false;
  behind_.clear();
  engine_.service<Ui>().focused_ = nullptr;
  hover();
  Pressable* p = pressable(pressed_.control);
  if (!p) return;
  // Selection and keyboard focus belong to UI controls; a world press changes neither.
  if (pressed_.onScreen) {
    select(pressed_.control->object());
    focused_ = pressed_.control;
  }
  p->onPress();
  // A drag to the same point follows at once, so a control that tracks the pointer has its
  // position before any move.
  p->onDrag(point);
}

void Input::pointerMove(Vec2 point) {
  if (!held_) return;
  // Updates a hovering pointer only; without one from pointerAt(), pointer_ stays empty and
  // nothing lights up after the release.
  if (pointer_) pointer_ = point;
  if (Pressable* p = pressable(pressed_.control)) p->onDrag(point);
}

void Input::pointerUp(Vec2 point) {
  if (!held_) return;
  held_ = false;
  const Target was = pressed_;
  // Cleared before onRelease() runs, so a handler that starts or cancels a press meets no stale
  // one.
  pressed_ = {};
  Pressable* p = pressable(was.control);
  if (p) {
    // Whether the pointer is still over the pressed control is looked up afresh, as the control
    // may have moved or been covered since.
    const bool over = targetAt(point).control.is(was.control.tryGet());
    if (over && was.onScreen) select(was.control->object());
    p->onRelease(over);
  }
  hover();
}

void Input::cancelPress() {
  if (!held_) return;
  held_ = false;
  const Target was = std::exchange(pressed_, {});
  // Released as not over the control, wherever the pointer is.
  if (Pressable* p = pressable(was.control)) p->onRelease(false);
}

Object* Input::pressAt(Vec2 point) {
  pointerDown(point);
  // Read before pointerUp() clears pressed_.
  Object* reached = pressed_.object();
  pointerUp(point);
  return reached;
}

// A press without a pointer: no drag is sent, and held_ and pressed_ stay as they are. False means
// the control could not take it.
bool Input::click(Component& control) {
  auto* p = dynamic_cast<Pressable*>(&control);
  if (!p || control.destroyed() || !control.isActiveAndEnabled() || !p->takesRay()) return false;
  if (!inWorld(control)) select(control.object());
  p->onPress();
  p->onRelease(true);
  return true;
}

// Drops the press without calling onRelease(), so no handler runs during the unload.
void Input::sceneUnloading() {
  held_ = false;
  pressed_ = {};
  behind_.clear();
}

}  // namespace plat
