#pragma once
// UI controls: buttons, on/off toggles and sliders. Each is pressed through
// the Pressable interface and keeps its own look: a held button or toggle
// tints the graphics of its object darker, a greyed-out one paler.
#include <optional>

#include "platform/base/handle.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/pressable.h"

namespace plat {

// What buttons and toggles share: whether they can be pressed and how they
// look held or greyed out.
class UiControl : public Component, public Pressable {
  PLAT_FIELDS(UiControl)
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool on);
  bool held() const { return held_; }
  Color pressedColor() const { return pressedColor_; }
  Color disabledColor() const { return disabledColor_; }

  bool takesRay() const override { return isActiveAndEnabled() && interactable_; }
  void onPress() override { setHeld(true); }
  void onRelease(bool over) override;

 protected:
  void onEnable() override { showTint(); }
  void onDisable() override;
  // A press released over the control, while it still takes presses.
  virtual void clicked() = 0;

 private:
  void setHeld(bool on);
  // Tints the UI graphics of the object for the current state.
  void showTint();

  PLAT_FIELD(bool, interactable_) = true;
  PLAT_FIELD(Color, pressedColor_){0.78f, 0.78f, 0.78f, 1};
  PLAT_FIELD(Color, disabledColor_){0.78f, 0.78f, 0.78f, 0.5f};
  bool held_ = false;
};

// Fires onClick and becomes the selected control when pressed.
class Button : public UiControl {
  PLAT_COMPONENT(Button, UiControl)
 public:
  // A press from code: what a tap on it does. False when it takes no presses.
  bool press();
  void pressFromScene() { press(); }

  PLAT_FIELD(Event, onClick);

 protected:
  void clicked() override { onClick.invoke(); }
};

// An on/off switch: a press flips isOn and calls onValueChanged with the new
// state (true or false). onGraphic is shown while on, offGraphic while off.
// A press goes from the look on screen: when something else has swapped the
// looks (a panel showing live state), the toggle takes that as its state.
class Toggle : public UiControl {
  PLAT_COMPONENT(Toggle, UiControl)
 public:
  bool isOn() const { return isOn_; }
  // Notifies onValueChanged when the state changes.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on);

  PLAT_FIELD(Event, onValueChanged);

 protected:
  void awake() override { showState(); }
  void clicked() override;

 private:
  void showState();
  // The state the looks show; isOn when there is no on look.
  bool shownOn() const;

  PLAT_FIELD(bool, isOn_) = false;
  PLAT_FIELD(Ref<Object>, onGraphic_);
  PLAT_FIELD(Ref<Object>, offGraphic_);
};

// A horizontal slider: a press or drag on its rectangle sets the value from
// the pointer's x. fillRect and handleRect, when set, follow the value. A
// press on the handle takes hold of it where it was pressed, so the value
// does not jump and a drag moves it as far as the pointer goes.
class Slider : public Component, public Pressable {
  PLAT_COMPONENT(Slider)
 public:
  // Receives the new value as a float.
  PLAT_FIELD(Event, onValueChanged);

  float value() const { return value_; }
  // Clamped to min..max (and rounded for whole numbers); notifies on change.
  PLAT_HANDLER(setValue)(float v);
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

  // What shows the value, nullptr when none does.
  const Object* handle() const { return handleRect_.tryGet(); }
  // One step of the keyboard's arrows: 1 for whole numbers, else a tenth of the range.
  void nudge(int steps);

  bool takesRay() const override { return isActiveAndEnabled() && interactable_; }
  void onPress() override { grab_ = Grab::Starting; }
  void onDrag(Vec2 point) override;
  void onRelease(bool) override { grab_ = Grab::None; }

 protected:
  void awake() override;

 private:
  float fit(float v) const;
  void place();
  // Where a design point lies along the track (0..1 unclamped), nullopt off every canvas.
  std::optional<float> along(Vec2 point) const;
  // Whether the point lies on the handle.
  bool onHandle(Vec2 point) const;

  enum class Grab { None, Starting, Held };
  Grab grab_ = Grab::None;
  float grabOffset_ = 0;  // of the pointer from the handle's centre, in track fractions

  PLAT_FIELD(float, minValue_) = 0;
  PLAT_FIELD(float, maxValue_) = 1;
  PLAT_FIELD(bool, wholeNumbers_) = false;
  PLAT_FIELD(float, value_) = 0;
  PLAT_FIELD(bool, interactable_) = true;
  PLAT_FIELD(Ref<Object>, fillRect_);
  PLAT_FIELD(Ref<Object>, handleRect_);
};

}  // namespace plat
