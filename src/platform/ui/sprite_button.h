#pragma once
// Buttons in the world: a SpriteButton fires onClick when pressed on its
// object's BoxCollider2D. A disabled button or collider ignores touches.
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/ui/pressable.h"

namespace plat {

// A box in the object's local space (world units at scale 1).
class BoxCollider2D : public Component {
  PLAT_COMPONENT(BoxCollider2D)
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 s) { size_ = s; }
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 o) { offset_ = o; }
  bool containsWorldPoint(Vec2 world) const;

 private:
  PLAT_FIELD(Vec2, size_){1, 1};
  PLAT_FIELD(Vec2, offset_){0, 0};
};

// While held it tints the sprite renderers of its object darker.
class SpriteButton : public Component, public WorldPressable {
  PLAT_COMPONENT(SpriteButton)
 public:
  PLAT_FIELD(Event, onClick);

  // Whether a touch can reach it: active, enabled, with an enabled collider.
  bool touchable() const;
  // A press from code: fires onClick when touchable; false otherwise.
  bool press();
  bool held() const { return held_; }
  Color pressedColor() const { return pressedColor_; }

  bool takesRay() const override { return touchable(); }
  bool hitWorld(Vec2 world, int& order) const override;
  void onPress() override { setHeld(true); }
  void onRelease(bool over) override;

 protected:
  void onDisable() override { setHeld(false); }

 private:
  void setHeld(bool on);

  PLAT_FIELD(Color, pressedColor_){0.8f, 0.8f, 0.8f, 1};
  bool held_ = false;
};

}  // namespace plat
