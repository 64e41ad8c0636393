#pragma once
// How the renderer sees a quad: which quads SDL blits unscaled and which it
// scales, told in one place so that a draw record sees them as it does.
// Corners are top-left, top-right, bottom-right, bottom-left in output pixels.
#include "platform/base/math.h"
#include "platform/media/picture_ops.h"
#include "platform/render/renderer.h"

namespace plat {

// Sides along the axes, to a hundredth of a pixel; mirrored counts.
bool axisAligned(const Vec2 corners[4]);
// A rectangle, turned or not, rather than any other four-sided shape.
bool rectangular(const Vec2 corners[4]);
// The whole pixels that uvMin..uvMax pick of a picture this size (either way
// round), at least one each way.
PixelRect sourcePixels(Vec2 uvMin, Vec2 uvMax, PixelSize picture);
// The lengths of the top and left sides, each taken as the source's own
// where it is within a pixel of it: the rasteriser rounds sizes its own way.
Vec2 drawnSides(const Vec2 corners[4], const PixelRect& source);
// Sides as drawnSides gives them that show the source at its own size.
bool atSourceSize(Vec2 sides, const PixelRect& source);

}  // namespace plat
