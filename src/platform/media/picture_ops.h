#pragma once
// Small operations on 24-bit RGB pictures used by captures and screenshots.
#include "platform/media/image_codec.h"

namespace plat {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(PixelRect, PixelRect) = default;
};

// Averages each 2x2 block into one pixel (odd edges are dropped).
Picture boxDownsample2x(const Picture& src);
// The part of the picture inside the rectangle, clipped to the picture.
Picture crop(const Picture& src, PixelRect r);
// Area-averaged resize, for read-backs from a window that is not at scale 1.
Picture resize(const Picture& src, int width, int height);

}  // namespace plat
