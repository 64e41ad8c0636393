/*
 * Implements what the screen controls do once Input drives them. A release over a usable control
 * becomes clicked(), while a slider turns drag points into values. Toggle and Slider keep a value
 * and push it to their graphics through showState() and place(); the WithoutNotify setters stop
 * there, and the plain setters also fire onValueChanged, but only on a real change.
 */
#include "platform/ui/ui_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace plat {

PLAT_REGISTER(Button, b) { b.method("press", &Button::pressFromScene); }
PLAT_REGISTER(Toggle);
PLAT_REGISTER(Slider);

void UiControl::setInteractable(bool on) {
  interactable_ = on;
  showTint();
}

void UiControl::setHeld(bool on) {
  held_ = on;
  showTint();
}

void UiControl::onRelease(bool over) {
  setHeld(false);
  // The control may have been disabled or made non-interactable during the press, so it is asked
  // again.
  if (over && takesRay()) clicked();
}

void UiControl::onDisable() {
  // Cleared directly, because showTint() does nothing unless the control is active and enabled;
  // the tint is reset by hand below.
  held_ = false;
  // Graphics of a disabled control show their own colour.
  for (const auto& c : object().components())
    if (auto* g = dynamic_cast<UiGraphic*>(c.get())) g->setTint(Color{});
}

void UiControl::showTint() {
  if (!isActiveAndEnabled()) return;
  // Disabled wins over held.
  const Color tint = !interactable_ ? disabledColor_ : held_ ? pressedColor_ : Color{};
  for (const auto& c : object().components())
    if (auto* g = dynamic_cast<UiGraphic*>(c.get())) g->setTint(tint);
}

bool Button::press() { return engine().service<Input>().click(*this); }

void Toggle::setIsOnWithoutNotify(bool on) {
  isOn_ = on;
  showState();
}

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  setIsOnWithoutNotify(on);
  onValueChanged.invoke(isOn_);
}

bool Toggle::shownOn() const {
  const Object* on = onGraphic_.tryGet();
  return on ? on->activeSelf() : isOn_;
}

void Toggle::clicked() {
  // A tap flips what is shown, even if other code switched the graphic: with isOn_ false but the
  // on graphic active, isOn_ first becomes true, then setIsOn(false) fires.
  isOn_ = shownOn();
  setIsOn(!isOn_);
}

void Toggle::showState() {
  if (Object* o = onGraphic_.tryGet()) o->setActive(isOn_);
  if (Object* o = offGraphic_.tryGet()) o->setActive(!isOn_);
}

float Slider::fit(float v) const {
  // The ends are sorted because std::clamp needs lo <= hi, and a range may run backwards.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A backwards one works: value 7 in 10..0 gives 0.3.
  return maxValue_ == minValue_ ? 0.0f : (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = fit(v);
  place();
}

void Slider::setValue(float v) {
  const float before = value_;
  setValueWithoutNotify(v);
  if (value_ != before) onValueChanged.invoke(value_);
}

void Slider::setRange(float lo, float hi) {
  minValue_ = lo;
  maxValue_ = hi;
  // Refits the value and moves the graphics: 8 under a new range 0..5 becomes 5 and notifies.
  setValue(value_);
}

void Slider::setWholeNumbers(bool on) {
  wholeNumbers_ = on;
  setValue(value_);
}

void Slider::dragTo(float fraction) {
  if (!interactable_ || !isActiveAndEnabled()) return;
  setValue(minValue_ + std::clamp(fraction, 0.0f, 1.0f) * (maxValue_ - minValue_));
}

std::optional<float> Slider::along(Vec2 point) const {
  const auto at = engine().service<Ui>().locate(object(), point);
  // Without a canvas or any width there is no fraction to give, and onDrag() ignores the point.
  if (!at || at->box.size().x <= 0) return std::nullopt;
  return (at->local.x - at->box.min.x) / at->box.size().x;
}

bool Slider::onHandle(Vec2 point) const {
  const Object* handle = handleRect_.tryGet();
  if (!handle || !handle->activeInHierarchy()) return false;
  const auto at = engine().service<Ui>().locate(*handle, point);
  return at && at->box.contains(at->local);
}

void Slider::onDrag(Vec2 point) {
  const std::optional<float> t = along(point);
  if (!t) return;
  if (grab_ == Grab::Starting) {
    grab_ = Grab::Held;
    // The handle sits on the value: held there, it keeps its distance from the pointer.
    grabOffset_ = onHandle(point) ? *t - normalizedValue() : 0;
  }
  dragTo(*t - grabOffset_);
}

void Slider::nudge(int steps) {
  // A tenth of the range, so 0.5 for 0..5.
  const float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) / 10;
  if (interactable_ && isActiveAndEnabled()) setValue(value_ + static_cast<float>(steps) * step);
}

// Fits the loaded value and places the graphics without firing the event.
void Slider::awake() { setValueWithoutNotify(value_); }

void Slider::place() {
  const float t = normalizedValue();
  if (Object* fill = fillRect_.tryGet())
    if (auto* rt = fill->getComponent<RectTransform>()) rt->setAnchorMax({t, rt->anchorMax().y});
  if (Object* handle = handleRect_.tryGet())
    if (auto* rt = handle->getComponent<RectTransform>()) {
      // Both x anchors get the same fraction, so the handle keeps its width and only moves; the
      // fill changes only its right anchor and stretches.
      rt->setAnchorMin({t, rt->anchorMin().y});
      rt->setAnchorMax({t, rt->anchorMax().y});
    }
}

}  // namespace plat
