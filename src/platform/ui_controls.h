#pragma once
// UI controls: buttons and sliders. A button shows a darker tint on the
// graphics of its object while held; a press fires onClick and makes it the
// selected control.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/handle.h"

namespace plat {

class Button : public Component {
  PLAT_COMPONENT(Button)
 public:
  Event onClick;

  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // Fires onClick when active, enabled and interactable; false otherwise.
  bool press();
  void pressFromScene() { press(); }
  bool held() const { return held_; }
  void setHeld(bool on) { held_ = on; }
  Color pressedColor() const { return pressedColor_; }
  Color disabledColor() const { return disabledColor_; }

  bool interactable_ = true;
  Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor_{0.78f, 0.78f, 0.78f, 0.5f};

 protected:
  void onDisable() override { held_ = false; }

 private:
  bool held_ = false;
};

// A horizontal slider: a press or drag on its rectangle sets the value from
// the pointer's x. fillRect and handleRect, when set, follow the value.
class Slider : public Component {
  PLAT_COMPONENT(Slider)
 public:
  // Receives the new value as a float.
  Event onValueChanged;

  float value() const { return value_; }
  // Clamped to min..max (and rounded for whole numbers); notifies on change.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  void setRange(float lo, float hi);
  void setWholeNumbers(bool on);
  bool interactable() const { return interactable_; }
  void setInteractable(bool on) { interactable_ = on; }
  // The value at a point of the slider's rectangle (local x from its left edge, 0..1).
  void dragTo(float fraction);
  float normalizedValue() const;

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  bool interactable_ = true;
  Ref<Object> fillRect_;
  Ref<Object> handleRect_;

 protected:
  void awake() override;

 private:
  float fit(float v) const;
  void place();
};

}  // namespace plat
