/*
 * Passes a component's sprite, matrix, pivot and combined colour to the painter; drawWorld()
 * dereferences the sprite, so visible() must hold first.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/object.h"

namespace plat {

PLAT_REGISTER(SpriteRenderer);

bool SpriteRenderer::visible() const { return sprite_ && isActiveAndEnabled(); }

void SpriteRenderer::drawWorld(WorldPainter& painter) {
  Mat4 m = object().worldMatrix();
  if (flipX_) m = m * Mat4::scaling({-1, 1, 1});
  painter.sprite(*sprite_, m, pivot_, multiply(color_, tint_));
}

}  // namespace plat
