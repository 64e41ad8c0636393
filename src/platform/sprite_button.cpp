/*
 * Registers the box collider and the world button with their scene fields, and decides whether a
 * point hits a box and whether a press may fire.
 */
#include "platform/sprite_button.h"

#include <cmath>

#include "platform/object.h"

namespace plat {

PLAT_REGISTER(BoxCollider2D, b) { b.field("size", &BoxCollider2D::size_).field("offset", &BoxCollider2D::offset_); }

PLAT_REGISTER(SpriteButton, b) {
  b.field("onClick", &SpriteButton::onClick).field("pressedColor", &SpriteButton::pressedColor_);
}

bool BoxCollider2D::containsWorldPoint(Vec2 world) const {
  // Tested in local space, so the object's rotation and scale count. A width of 2 reaches 1 to
  // each side of the offset, edges included.
  const Vec3 l = object().worldMatrix().inverseAffine().transformPoint({world.x, world.y, 0});
  return std::fabs(l.x - offset_.x) <= size_.x / 2 && std::fabs(l.y - offset_.y) <= size_.y / 2;
}

bool SpriteButton::touchable() const {
  if (!isActiveAndEnabled()) return false;
  for (const BoxCollider2D* c : object().getComponents<BoxCollider2D>())
    if (c->enabled()) return true;
  return false;
}

bool SpriteButton::press() {
  if (!touchable()) return false;
  onClick.invoke();
  return true;
}

}  // namespace plat
