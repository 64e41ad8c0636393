// The sizes a sprite is drawn at and those it may be made at.
#include <algorithm>
#include <cstdint>

#include "platform/media/picture_size.h"
#include "platform/render/sprite.h"

namespace plat {

PixelSize Sprite::drawSize(PixelSize wanted, PixelSize base, bool settle) {
  if (!vector_ || failed_) return made_.empty() ? wanted : made_.front().size;
  heldFor_ = wanted == lastWanted_ ? heldFor_ + 1 : 1;
  lastWanted_ = wanted;
  const bool held = heldFor_ >= kFramesToSettle;
  auto made = [&](PixelSize size) {
    return std::any_of(made_.begin(), made_.end(), [&](const Made& m) { return m.size == size; });
  };
  if (!settle || held || made_.empty() || made(wanted)) return wanted;
  // Still changing: shrunk pixels look right, so the last ones, or those at
  // the screen's scale, serve while they are large enough; beyond both the
  // last ones are stretched until the size holds.
  const PixelSize last = made_.front().size;
  auto covers = [&](PixelSize s) { return s.w >= wanted.w && s.h >= wanted.h; };
  if (covers(last)) return last;
  return covers(base) ? base : last;
}

bool Sprite::has(PixelSize size) const {
  return std::any_of(made_.begin(), made_.end(), [&](const Made& m) { return m.size == size; });
}

// A camera zoomed in absurdly far would ask for more pixels than any picture
// may have.
bool Sprite::allowed(PixelSize size) const {
  const int w = std::max(1, size.w), h = std::max(1, size.h);
  return static_cast<uint32_t>(w) <= kMaxPictureSide && static_cast<uint32_t>(h) <= kMaxPictureSide &&
         static_cast<double>(w) * h <= static_cast<double>(kMaxPicturePixels);
}

}  // namespace plat
