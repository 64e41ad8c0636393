#pragma once
// Draws a sprite in the world at its object's transform.
#include <memory>

#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/render/graphics.h"
#include "platform/render/sprite.h"

namespace plat {

class SpriteRenderer : public Component, public WorldDrawable {
  PLAT_COMPONENT(SpriteRenderer)
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  // From the sprite's bottom-left corner, 0..1; the centre by default.
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool on) { flipX_ = on; }
  // A colour a control on the same object multiplies in (a held button).
  void setTint(Color multiplier) { tint_ = multiplier; }

  bool visible() const override;
  int drawOrder() const override { return sortingOrder_; }
  void drawWorld(WorldPainter& painter) override;


 private:
  PLAT_FIELD(std::shared_ptr<Sprite>, sprite_);
  PLAT_FIELD(int, sortingOrder_) = 0;
  PLAT_FIELD(Color, color_);
  PLAT_FIELD(Vec2, pivot_){0.5f, 0.5f};
  PLAT_FIELD(bool, flipX_) = false;
  Color tint_;
};

}  // namespace plat
