/*
 * Registers the sprite component's scene fields and paints its sprite with the object's transform,
 * pivot, flip and tint.
 */
#include "platform/sprite_renderer.h"

#include "platform/object.h"
#include "platform/sprite_button.h"

namespace plat {

PLAT_REGISTER(SpriteRenderer, b) {
  b.field("sprite", &SpriteRenderer::sprite_)
      .field("sortingOrder", &SpriteRenderer::sortingOrder_)
      .field("color", &SpriteRenderer::color_)
      .field("pivot", &SpriteRenderer::pivot_)
      .field("flipX", &SpriteRenderer::flipX_);
}

bool SpriteRenderer::visible() const { return sprite_ && isActiveAndEnabled(); }

// Call only while visible() is true, since sprite_ is dereferenced unchecked.
void SpriteRenderer::drawWorld(WorldPainter& painter) {
  // Tints a copy, so color_ is intact when the button is let go.
  Color c = color_;
  if (const auto* button = object().getComponent<SpriteButton>(); button && button->held())
    c = multiply(c, button->pressedColor());
  Mat4 m = object().worldMatrix();
  if (flipX_) m = m * Mat4::scaling({-1, 1, 1});
  painter.sprite(*sprite_, m, pivot_, c);
}

}  // namespace plat
