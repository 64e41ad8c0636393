#pragma once
// Buttons in the world: a SpriteButton fires onClick when pressed on its
// object's BoxCollider2D. A disabled button or collider ignores touches.
#include "platform/component.h"
#include "platform/event.h"
#include "platform/math.h"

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

  Vec2 size_{1, 1};
  Vec2 offset_{0, 0};
};

class SpriteButton : public Component {
  PLAT_COMPONENT(SpriteButton)
 public:
  Event onClick;

  // Whether a touch can reach it: active, enabled, with an enabled collider.
  bool touchable() const;
  // Fires onClick when touchable; false otherwise.
  bool press();
  bool held() const { return held_; }
  void setHeld(bool on) { held_ = on; }
  Color pressedColor() const { return pressedColor_; }

  Color pressedColor_{0.8f, 0.8f, 0.8f, 1};

 protected:
  void onDisable() override { held_ = false; }

 private:
  bool held_ = false;
};

}  // namespace plat
