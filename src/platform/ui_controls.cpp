/*
 * Runs button presses from code and keeps a slider's value, limits and graphics in step. Slider
 * changes all pass through setValueWithoutNotify, which fits the value and then moves the fill and
 * handle; setValue adds the notification on top.
 */
#include "platform/ui_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/rect_transform.h"
#include "platform/ui.h"

namespace plat {

PLAT_REGISTER(Button, b) {
  b.field("onClick", &Button::onClick)
      .field("interactable", &Button::interactable_)
      .field("pressedColor", &Button::pressedColor_)
      .field("disabledColor", &Button::disabledColor_)
      .method("press", &Button::pressFromScene);
}

PLAT_REGISTER(Slider, b) {
  b.field("onValueChanged", &Slider::onValueChanged)
      .field("minValue", &Slider::minValue_)
      .field("maxValue", &Slider::maxValue_)
      .field("wholeNumbers", &Slider::wholeNumbers_)
      .field("value", &Slider::value_)
      .field("interactable", &Slider::interactable_)
      .field("fillRect", &Slider::fillRect_)
      .field("handleRect", &Slider::handleRect_)
      .method("setValue", &Slider::setValue);
}

bool Button::press() {
  if (!isActiveAndEnabled() || !interactable_) return false;
  // Selected before the event fires, so onClick handlers already find this button selected.
  engine().service<Ui>().setSelectedObject(&object());
  onClick.invoke();
  return true;
}

float Slider::fit(float v) const {
  // The limits may be given in reverse, and std::clamp needs them in order.
  const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  return wholeNumbers_ ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  // Equal limits would divide by zero. Reversed limits work: 7.5 between 10 and 0 gives 0.25.
  return maxValue_ == minValue_ ? 0.0f : (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = fit(v);
  place();
}

void Slider::setValue(float v) {
  const float before = value_;
  setValueWithoutNotify(v);
  // Compared after fitting, so 1.2 on a whole-number slider standing at 1 notifies nobody.
  if (value_ != before) onValueChanged.invoke(value_);
}

void Slider::setRange(float lo, float hi) {
  minValue_ = lo;
  maxValue_ = hi;
  // Refits the old value: 8 under a new range of 0..5 becomes 5 and notifies. Even an unchanged
  // value needs this, since its place along the track may have moved.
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

// Fits and shows the starting value without calling listeners.
void Slider::awake() { setValueWithoutNotify(value_); }

void Slider::place() {
  const float t = normalizedValue();
  // The fill moves only its right anchor and so stretches; the handle moves both and so travels.
  if (Object* fill = fillRect_.tryGet())
    if (auto* rt = fill->getComponent<RectTransform>()) rt->setAnchorMax({t, rt->anchorMax().y});
  if (Object* handle = handleRect_.tryGet())
    if (auto* rt = handle->getComponent<RectTransform>()) {
      rt->setAnchorMin({t, rt->anchorMin().y});
      rt->setAnchorMax({t, rt->anchorMax().y});
    }
}

}  // namespace plat
