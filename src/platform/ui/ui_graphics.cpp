/*
 * Draws images, run-time pictures and text labels into the rectangle the painter hands them,
 * coloured by the graphic's own colour times its control's tint. Image picks a sprite, optionally
 * shrinks the rectangle to the sprite's shape, then draws it whole, cut along one axis, or as a
 * pie built from triangles. Text turns its string into a sprite and keeps that until the string,
 * pixel size, wrap width or alignment changes, so an unchanged label costs one quad per frame.
 */
#include "platform/ui/ui_graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/render/fonts.h"

namespace plat {

namespace {
constexpr float kPi = 3.14159265358979f;
}  // namespace

PLAT_REGISTER(Image);
PLAT_REGISTER(RawImage);
PLAT_REGISTER(Text);

// Clamped on reading as well, so a value that reached the field without the setter still gives
// 0..1.
float Image::fillAmount() const { return std::clamp(fillAmount_, 0.0f, 1.0f); }
void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::drawUi(UiPainter& painter, const UiBox& box) {
  Sprite* s = overrideSprite_ ? overrideSprite_.get() : sprite_.get();
  const Color c = tinted();
  Vec2 lo = box.min, hi = box.max;
  if (preserveAspect_ && s && s->height() > 0) {
    // Fit the sprite's shape inside the rectangle, centred.
    const Vec2 size = box.size();
    const float aspect = s->width() / s->height();
    Vec2 fit = size;
    // A square sprite in a 200 by 100 box has aspect 1, below the box's 2, so its width becomes
    // 100 with 50 left free on each side.
    if (size.y > 0 && size.x / size.y > aspect) fit.x = size.y * aspect;
    else fit.y = size.x / aspect;
    const Vec2 mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    lo = mid - fit * 0.5f;
    hi = mid + fit * 0.5f;
  }
  if (type_ == ImageType::Simple) {
    painter.quad(s, box, lo, hi, {0, 0}, {1, 1}, c);
    return;
  }
  const float a = fillAmount();
  if (a <= 0) return;
  if (fillMethod_ == FillMethod::Radial360) {
    drawRadial(painter, box, s, lo, hi, c);
    return;
  }
  // Horizontal and vertical fills are the same cut along x or y.
  Vec2 uvLo{0, 0}, uvHi{1, 1};
  // A pointer to member lets one piece of code cut either axis.
  const auto axis = fillMethod_ == FillMethod::Horizontal ? &Vec2::x : &Vec2::y;
  // Position and texture are cut by the same share, so the picture is cropped, not squeezed. With
  // x from 0 to 200, origin 1 and amount 0.25, the quad starts at 150 and its texture at 0.75.
  if (fillOrigin_ == 1) {
    lo.*axis = hi.*axis - (hi.*axis - lo.*axis) * a;
    uvLo.*axis = 1 - a;
  } else {
    hi.*axis = lo.*axis + (hi.*axis - lo.*axis) * a;
    uvHi.*axis = a;
  }
  painter.quad(s, box, lo, hi, uvLo, uvHi, c);
}

void Image::drawRadial(UiPainter& painter, const UiBox& box, Sprite* s, Vec2 lo, Vec2 hi, Color c) {
  const Vec2 mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
  const float hw = (hi.x - lo.x) / 2, hh = (hi.y - lo.y) / 2;
  if (hw <= 0 || hh <= 0) return;
  static constexpr float originAngle[4] = {-kPi / 2, 0, kPi / 2, kPi};
  const float start = originAngle[std::clamp(fillOrigin_, 0, 3)];
  // Angles grow counter-clockwise because y points up, so clockwise counts them down.
  const float dir = fillClockwise_ ? -1.0f : 1.0f;
  const float sweep = fillAmount() * 2 * kPi;
  // Where a ray from the centre meets the rectangle's edge.
  auto edge = [&](float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    // The nearer of the vertical and horizontal sides wins; 1e9 stands in for a side the ray runs
    // parallel to, avoiding a division by zero.
    const float t = std::min(std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e9f, std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e9f);
    return Vec2{mid.x + dx * t, mid.y + dy * t};
  };
  std::vector<std::pair<float, Vec2>> rim{{0.0f, edge(start)}};
  for (Vec2 corner : {Vec2{hi.x, hi.y}, Vec2{lo.x, hi.y}, Vec2{lo.x, lo.y}, Vec2{hi.x, lo.y}}) {
    // How far the sweep turns before reaching this corner. In a square filled clockwise from the
    // bottom, the lower left corner comes at pi/4 and the upper right at 5pi/4, so a quarter fill
    // (pi/2) keeps only the lower left.
    float progress = std::fmod((std::atan2(corner.y - mid.y, corner.x - mid.x) - start) * dir, 2 * kPi);
    if (progress < 0) progress += 2 * kPi;
    if (progress > 0 && progress < sweep) rim.emplace_back(progress, corner);
  }
  rim.emplace_back(sweep, edge(start + dir * sweep));
  // The corners were added in a fixed order, but the fan below needs them in sweep order.
  std::sort(rim.begin(), rim.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<Vertex> verts;
  auto vertex = [&](Vec2 p) {
    // Texture v runs downwards while y runs upwards, hence the 1 minus.
    const Vec2 uv{(p.x - lo.x) / (hi.x - lo.x), 1 - (p.y - lo.y) / (hi.y - lo.y)};
    verts.push_back({painter.toOutput(box, p), uv, c});
  };
  vertex(mid);
  for (const auto& r : rim) vertex(r.second);
  std::vector<int> idx;
  // Vertex 0 is the centre; each neighbouring pair of rim points closes one triangle with it.
  for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) idx.insert(idx.end(), {0, i, i + 1});
  painter.renderer().drawTriangles(s, painter.rasterScale(), verts, idx);
}

void RawImage::setPicture(const Picture& picture) { texture_ = Sprite::fromPicture(picture, "picture of " + describe()); }

void RawImage::drawUi(UiPainter& painter, const UiBox& box) {
  painter.quad(texture_.get(), box, box.min, box.max, {0, 0}, {1, 1}, tinted());
}

void Text::drawUi(UiPainter& painter, const UiBox& box) {
  if (text_.empty() || fontSize_ <= 0) return;
  const float scale = painter.scale();
  // Glyphs are made at output size to stay sharp: size 36 at scale 1.5 gives 54 pixels.
  const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
  const int wrap = std::max(0, static_cast<int>(std::lround(box.size().x * scale)));
  // Anchors are listed in rows of three: MiddleRight is 5, so column 2, row 1.
  const int column = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
  // Compared field by field: building a key would copy the text every frame.
  if (!rendered_ || key_.text != text_ || key_.pixelSize != pixelSize || key_.wrap != wrap ||
      key_.alignment != alignment_) {
    // A failed render leaves this empty, so the next draw tries again.
    rendered_.reset();
    key_ = {text_, pixelSize, wrap, alignment_};
    // White glyphs; the colour is applied when drawn so colour changes are free.
    const auto align = column == 0 ? Fonts::Align::Left : column == 1 ? Fonts::Align::Center : Fonts::Align::Right;
    rendered_ = engine().service<Fonts>().render(text_, pixelSize, wrap, align, scale, describe());
    if (!rendered_) return;
  }
  const Vec2 size{rendered_->width(), rendered_->height()};
  const float x = column == 0 ? box.min.x : column == 1 ? (box.min.x + box.max.x - size.x) / 2 : box.max.x - size.x;
  const float y = row == 0 ? box.max.y - size.y : row == 1 ? (box.min.y + box.max.y - size.y) / 2 : box.min.y;
  painter.quad(rendered_.get(), box, {x, y}, {x + size.x, y + size.y}, {0, 0}, {1, 1}, tinted());
}

}  // namespace plat
