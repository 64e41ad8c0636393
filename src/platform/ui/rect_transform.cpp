/*
 * Stores the anchored position in the object's local x and y, so loading, layout and code that
 * moves the object share one value.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/object.h"

namespace plat {

PLAT_REGISTER(RectTransform);

void Codec<AnchoredPositionField>::decode(const Value& v, AnchoredPositionField& out, LoadContext& ctx) {
  Vec2 p;
  Codec<Vec2>::decode(v, p, ctx);
  out.owner->setAnchoredPosition(p);
}

Vec2 RectTransform::anchoredPosition() const {
  const Vec3 p = object().localPosition();
  return {p.x, p.y};
}

void RectTransform::setAnchoredPosition(Vec2 a) {
  const Vec3 p = object().localPosition();
  // z is read first and written back unchanged.
  object().setLocalPosition({a.x, a.y, p.z});
}

}  // namespace plat
