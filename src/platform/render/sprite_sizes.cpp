// The sizes a sprite is drawn at and those it may be made at.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/media/picture_size.h"
#include "platform/render/sprite.h"

namespace plat {

PixelSize Sprite::drawSize(PixelSize wanted, PixelSize base, bool settle, uint64_t frame) {
  if (!vector_ || failed_) return made_.empty() ? wanted : made_.front().size;
  if (!settle) return wanted;
  // A size missing from a frame starts its count again.
  std::erase_if(asked_, [&](const Asked& a) { return a.frame + 1 < frame; });
  auto asked = std::find_if(asked_.begin(), asked_.end(), [&](const Asked& a) { return a.size == wanted; });
  if (asked == asked_.end()) {
    asked = asked_.insert(asked_.end(), Asked{wanted, 1, frame});
  } else if (asked->frame != frame) {
    ++asked->frames;
    asked->frame = frame;
  }
  if (asked->frames >= kFramesToSettle || made_.empty() || has(wanted)) return wanted;
  // Pixels a size or two off serve while the size still changes, scaled as
  // they are drawn: a slot easing to rest is not made again at every size it
  // passes; once it holds it gets pixels of its own, as a screenshot has.
  for (const Made& m : made_)
    if (std::abs(m.size.w - wanted.w) <= kSnapPixels && std::abs(m.size.h - wanted.h) <= kSnapPixels) return m.size;
  // Still changing: shrunk pixels look right, so those made already, or
  // those at the screen's scale, serve while they are large enough; beyond
  // all of them the largest are stretched until the size holds.
  auto covers = [&](PixelSize s) { return s.w >= wanted.w && s.h >= wanted.h; };
  auto pixels = [](PixelSize s) { return static_cast<long>(s.w) * s.h; };
  const Made* smallestCover = nullptr;
  const Made* largest = &made_.front();
  for (const Made& m : made_) {
    if (covers(m.size) && (!smallestCover || pixels(m.size) < pixels(smallestCover->size))) smallestCover = &m;
    if (pixels(m.size) > pixels(largest->size)) largest = &m;
  }
  if (smallestCover) return smallestCover->size;
  return covers(base) ? base : largest->size;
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
