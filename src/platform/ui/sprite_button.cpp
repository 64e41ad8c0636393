/*
 * Takes a world button from hit test to event: hitWorld() tries the object's boxes and reports a
 * drawing order, then press and release switch the held tint and may fire onClick.
 */
#include "platform/ui/sprite_button.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/input.h"

namespace plat {

PLAT_REGISTER(BoxCollider2D);
PLAT_REGISTER(SpriteButton);

bool BoxCollider2D::containsWorldPoint(Vec2 world) const {
  // Moving the point into local space accounts for rotation and scale; size 1 then reaches 0.5
  // either side of the offset, edges included.
  const Vec3 l = object().worldMatrix().inverseAffine().transformPoint({world.x, world.y, 0});
  return std::fabs(l.x - offset_.x) <= size_.x / 2 && std::fabs(l.y - offset_.y) <= size_.y / 2;
}

bool SpriteButton::touchable() const {
  if (!isActiveAndEnabled()) return false;
  for (const BoxCollider2D* c : object().getComponents<BoxCollider2D>())
    if (c->enabled()) return true;
  return false;
}

bool SpriteButton::hitWorld(Vec2 world, int& order) const {
  bool inside = false;
  for (const BoxCollider2D* c : object().getComponents<BoxCollider2D>())
    if (c->enabled() && c->containsWorldPoint(world)) inside = true;
  if (!inside) return false;
  const SpriteRenderer* r = object().getComponentInChildren<SpriteRenderer>();
  order = r ? r->sortingOrder() : 0;
  return true;
}

bool SpriteButton::press() { return engine().service<Input>().click(*this); }

void SpriteButton::onRelease(bool over) {
  setHeld(false);
  // touchable() is asked again because the button may have been disabled during the press.
  if (over && touchable()) onClick.invoke();
}

void SpriteButton::setHeld(bool on) {
  held_ = on;
  const Color tint = on ? pressedColor_ : Color{};
  for (SpriteRenderer* r : object().getComponents<SpriteRenderer>()) r->setTint(tint);
}

}  // namespace plat
