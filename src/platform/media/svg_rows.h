// The shapes of an SVG that can draw into a range of its rows. A picture
// rasterised in bands of rows still costs the rasteriser every shape of the
// text in every band, wherever the shape lies; a band's text need only hold
// the shapes that reach it.
#pragma once

#include <string>

namespace plat {

// `svg` without the drawing elements directly under its <svg> element that
// paint nothing between the heights `top` and `bottom` (user units, outlines
// included). What this cannot bound for sure (transforms, arcs, styles,
// lengths with units, unknown elements) is kept; text it cannot read as an
// SVG comes back unchanged. So the rows in that range rasterise as before.
std::string shapesReachingRows(const std::string& svg, double top, double bottom);

}  // namespace plat
