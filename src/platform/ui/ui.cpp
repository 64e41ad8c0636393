/*
 * Turns the active canvases into a flat list of boxes in drawing order and answers drawing and
 * pointer questions from it. draw() paints the list forwards, hitsAt() reads it backwards, and
 * placed() and locate() measure the same boxes, so what is seen and what is pressed agree. The
 * list is rebuilt on each call and holds raw object pointers, so it is only for use at once.
 * Points pass from box-local to canvas units (y up), then to output or design pixels (y down). The
 * hover state feeds the layout itself, so a grown control is also hit at its grown size.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/core/scene_walk.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/ui/pressable.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_controls.h"

namespace plat {

namespace {
// The canvases are the layer the frame service draws above the world.
[[maybe_unused]] const bool drawnAboveTheWorld = [] {
  // The lambda runs during static initialisation, so the layer is in place without a call from
  // elsewhere; the bool exists only to give that call a home.
  setLayerAbove([](Engine& engine, Renderer& target, PixelRect area, const Camera* forCamera) {
    engine.service<Ui>().draw(target, area, forCamera);
  });
  return true;
}();
}  // namespace

PLAT_REGISTER(Canvas);

namespace {
// Canvases keep the screen's 9:16 shape; their height is the reference height.
Vec2 canvasSize(const Canvas& c) {
  // The width follows from the height alone and the reference width is ignored: height 1920 gives
  // 1920 * 720 / 1280 = 1080.
  const float h = c.referenceResolution().y;
  return {h * kDesignWidth / kDesignHeight, h};
}

UiBox canvasBox(const Canvas& c) {
  // Local (0, 0) is the canvas centre, while canvas units start at the bottom-left: for 720x1280,
  // local (-360, -640) maps to (0, 0).
  const Vec2 s = canvasSize(c);
  return {Mat4::translation({s.x / 2, s.y / 2, 0}), {-s.x / 2, -s.y / 2}, {s.x / 2, s.y / 2}};
}

Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

// The anchors pick a span lo..hi of the parent, and sizeDelta is added to its size. In a parent
// 720 wide, anchors 0..1 with delta -20 give 700; anchors both 0.5 with delta 100 give 100. The
// resulting box has its pivot at local (0, 0): pivot 0 makes that x run 0..100, pivot 0.5 makes it
// -50..50.
UiBox childBox(const UiBox& parent, const Object& obj) {
  Vec2 aMin{0, 0}, aMax{1, 1}, pivot{0.5f, 0.5f}, delta{0, 0};
  if (const auto* rt = obj.getComponent<RectTransform>()) {
    aMin = rt->anchorMin();
    aMax = rt->anchorMax();
    pivot = rt->pivot();
    delta = rt->sizeDelta();
  }
  const Vec2 lo = lerp(parent.min, parent.max, aMin), hi = lerp(parent.min, parent.max, aMax);
  const Vec2 size = (hi - lo) + delta;
  const Vec3 p = obj.localPosition();
  // The pivot's place in the anchor span is where local position (0, 0) puts it; the position then
  // shifts it, also for an object without a RectTransform.
  const Vec2 at = lerp(lo, hi, pivot) + Vec2{p.x, p.y};
  UiBox box;
  box.toCanvas = parent.toCanvas * Mat4::trs({at.x, at.y, 0}, obj.localEulerAngles(), obj.localScale());
  box.min = {-pivot.x * size.x, -pivot.y * size.y};
  box.max = {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
  return box;
}

// A disabled Canvas does not count, so its object is laid out as an ordinary child when it sits
// under another canvas.
const Canvas* activeCanvas(const Object& o) {
  for (const Canvas* c : o.getComponents<Canvas>())
    if (c->enabled()) return c;
  return nullptr;
}

// A control under the mouse grows by this much, over this long.
constexpr float kHoverGrowth = 0.08f;
constexpr float kHoverSeconds = 0.08f;
// The focus ring: a purple band with a white edge outside it, clear of the
// control's rectangle, in canvas units.
constexpr float kRingGap = 4, kRingBand = 5, kRingEdge = 3, kRingRadius = 18;
constexpr Color kRingColor{0.557f, 0.361f, 0.78f, 1}, kRingEdgeColor{1, 1, 1, 0.95f};

// The box grown about its centre.
UiBox grown(const UiBox& box, float by) {
  const Vec2 c = (box.min + box.max) * 0.5f;
  UiBox out = box;
  // Only the matrix changes; min and max stay, so local coordinates keep their meaning. A box
  // 0..100 grown by 1.08 about its centre 50 lands on -4..104 of its old space.
  out.toCanvas = box.toCanvas * Mat4::translation({c.x, c.y, 0}) * Mat4::scaling({by, by, 1}) *
                 Mat4::translation({-c.x, -c.y, 0});
  return out;
}

bool takesPointer(const Object& o) {
  for (const auto& c : o.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<const UiGraphic*>(c.get()); g && g->visibleUi() && g->catchesPointer()) return true;
    // takesRay() is not asked here: a control that refuses presses must still be found, so that it
    // shields what lies below. World pressables are left out because they find their own hits.
    if (dynamic_cast<const Pressable*>(c.get()) && !dynamic_cast<const WorldPressable*>(c.get())) return true;
  }
  return false;
}
}  // namespace

UiPainter::UiPainter(Renderer& r, PixelRect area, float canvasHeight)
    : renderer_(r), area_(area), scale_(static_cast<float>(area.h) / canvasHeight) {}

Vec2 UiPainter::toOutput(const UiBox& box, Vec2 local) const {
  const Vec3 c = box.toCanvas.transformPoint({local.x, local.y, 0});
  // Canvas y = 0 is the bottom edge of the area. With a 640 pixel high area at the origin and a
  // 1280 unit canvas the scale is 0.5, so canvas (0, 1280) comes out at (0, 0).
  return {area_.x + c.x * scale_, area_.y + area_.h - c.y * scale_};
}

void UiPainter::quad(Sprite* sprite, const UiBox& box, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color) {
  // Corners go top-left, top-right, bottom-right, bottom-left, matching the flipped texture
  // coordinates below: v 0..0.25 of the box, its lowest quarter, becomes rows 0.75..1.
  const Vec2 q[4] = {toOutput(box, {lo.x, hi.y}), toOutput(box, {hi.x, hi.y}), toOutput(box, {hi.x, lo.y}),
                     toOutput(box, {lo.x, lo.y})};
  // Texture rows run top-down, local y runs up.
  renderer_.drawQuad(sprite, rasterScale(), q, {uvLo.x, 1 - uvHi.y}, {uvHi.x, 1 - uvLo.y}, color);
}

std::vector<Ui::Entry> Ui::layout(const Camera* forCamera, bool allCanvases) const {
  struct CanvasAt {
    const Canvas* canvas;
    Object* object;
  };
  std::vector<CanvasAt> canvases;
  walkActive(engine_, [&](Object& o) {
    if (const Canvas* c = activeCanvas(o); c && (allCanvases || c->worldCamera().is(forCamera)))
      canvases.push_back({c, &o});
  });
  // The sort must be stable: canvases with equal sort orders keep the order of the walk, which
  // decides both what covers what and what is hit first.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const CanvasAt& a, const CanvasAt& b) { return a.canvas->sortOrder() < b.canvas->sortOrder(); });
  std::vector<Entry> out;
  for (const CanvasAt& ca : canvases) {
    // Nested canvases draw in their own turn.
    auto visit = [&](auto& self, Object& o, const UiBox& laid) -> void {
      // A hovered control and what it holds grow together.
      const UiBox box = hovered_.is(&o) && hoverLift_ > 0 ? grown(laid, 1 + kHoverGrowth * hoverLift_) : laid;
      out.push_back({&o, box, ca.canvas});
      for (size_t i = 0; i < o.childCount(); ++i) {
        Object& ch = *o.child(i);
        // The walk checked only the canvas objects, so inactive children are dropped here, and
        // their whole subtree with them.
        if (ch.destroyed() || !ch.activeSelf() || activeCanvas(ch)) continue;
        self(self, ch, childBox(box, ch));
      }
    };
    visit(visit, *ca.object, canvasBox(*ca.canvas));
  }
  return out;
}

void Ui::draw(Renderer& target, PixelRect area, const Camera* forCamera) {
  const std::vector<Entry> entries = layout(forCamera, forCamera == nullptr);
  const Canvas* current = nullptr;
  std::optional<UiPainter> painter;
  for (const Entry& e : entries) {
    // Entries of one canvas are contiguous, so this builds one painter per canvas; canvases may
    // differ in reference height and therefore in scale.
    if (e.canvas != current) {
      current = e.canvas;
      painter.emplace(target, area, canvasSize(*current).y);
    }
    for (const auto& comp : e.object->components())
      if (auto* g = dynamic_cast<UiGraphic*>(comp.get()); g && !comp->destroyed() && g->visibleUi())
        g->drawUi(*painter, e.box);
  }
  // The ring is the player's, not part of any picture the game takes.
  if (!forCamera) drawFocusRing(target, area, entries);
}

namespace {
// A band between two rounded rectangles around the box: `from` and `to`
// units outside it, the corners rounded by `radius` plus the distance out.
void roundedBand(UiPainter& painter, const UiBox& box, float from, float to, float radius, Color color) {
  constexpr int kArc = 6;  // segments a corner
  constexpr float kQuarter = 1.5707964f;
  const Vec2 mid = (box.min + box.max) * 0.5f, half = (box.max - box.min) * 0.5f;
  // The radius is capped at half the shorter side, or the corner centres would cross over: a box
  // 20 units wide gets at most 10.
  const float r = std::min({radius, half.x, half.y});
  std::vector<Vertex> verts;
  std::vector<int> idx;
  // Corners counter-clockwise from the top right, each arc from its start angle.
  const Vec2 corners[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
  // Each corner adds 7 directions 15 degrees apart, and each direction two vertices, inner (even
  // index) then outer (odd). That makes 28 pairs; the index arithmetic below relies on this order.
  for (int c = 0; c < 4; ++c) {
    const Vec2 centre{mid.x + corners[c].x * (half.x - r), mid.y + corners[c].y * (half.y - r)};
    for (int i = 0; i <= kArc; ++i) {
      const float a = kQuarter * (static_cast<float>(c) + static_cast<float>(i) / kArc);
      const Vec2 dir{std::cos(a), std::sin(a)};
      for (float out : {from, to})
        verts.push_back({painter.toOutput(box, centre + dir * (r + out)), {0, 0}, color});
    }
  }
  const int n = static_cast<int>(verts.size()) / 2;
  for (int i = 0; i < n; ++i) {
    // The wrap joins the last pair to the first and closes the band; the steps between corners
    // form its straight sides.
    const int j = (i + 1) % n;
    idx.insert(idx.end(), {2 * i, 2 * i + 1, 2 * j + 1, 2 * i, 2 * j + 1, 2 * j});
  }
  painter.renderer().drawTriangles(nullptr, painter.rasterScale(), verts, idx);
}
}  // namespace

void Ui::drawFocusRing(Renderer& target, PixelRect area, const std::vector<Entry>& entries) {
  const Object* focused = focused_.tryGet();
  if (!focused) return;
  for (const Entry& e : entries) {
    if (e.object != focused) continue;
    // Around a slider's knob too, which stands half beyond the track at either end.
    const Slider* slider = focused->getComponent<Slider>();
    const Object* knob = slider ? slider->handle() : nullptr;
    UiBox around = e.box;
    const Mat4 toLocal = e.box.toCanvas.inverseAffine();
    for (const Entry& c : entries) {
      if (!knob || c.object != knob) continue;
      // All four corners are needed because the knob may be turned relative to the control, and
      // then no two of them give its extent.
      for (const Vec2 corner : {c.box.min, c.box.max, Vec2{c.box.min.x, c.box.max.y}, Vec2{c.box.max.x, c.box.min.y}}) {
        const Vec3 l = toLocal.transformPoint(c.box.toCanvas.transformPoint({corner.x, corner.y, 0}));
        around.min = {std::min(around.min.x, l.x), std::min(around.min.y, l.y)};
        around.max = {std::max(around.max.x, l.x), std::max(around.max.y, l.y)};
      }
    }
    UiPainter painter(target, area, canvasSize(*e.canvas).y);
    // The white edge covers 9..12 units outside the box and the purple band 4..9, so they meet
    // without overlapping.
    roundedBand(painter, around, kRingGap + kRingBand, kRingGap + kRingBand + kRingEdge, kRingRadius, kRingEdgeColor);
    roundedBand(painter, around, kRingGap, kRingGap + kRingBand, kRingRadius, kRingColor);
    return;
  }
}

void Ui::setHovered(Object* obj) {
  // An unchanged target returns early; otherwise a call repeated each frame would restart the
  // growth from 0.
  if (hovered_.is(obj)) return;
  hovered_ = obj;
  hoverLift_ = 0;
}

void Ui::afterUpdate() {
  if (!hovered_.tryGet()) return;
  // The lift rises linearly and stops at 1: at 60 frames a second each frame adds about 0.21, so
  // full size comes on the fifth.
  hoverLift_ = std::min(1.0f, hoverLift_ + static_cast<float>(engine_.deltaTime()) / kHoverSeconds);
}

std::vector<Ui::Placed> Ui::placed() const {
  std::vector<Placed> out;
  for (const Entry& e : layout(nullptr, true)) {
    // Canvas units per design pixel: a reference height of 1920 gives 1.5.
    const float unitsPerPixel = canvasSize(*e.canvas).y / kDesignHeight;
    const Vec2 mid = (e.box.min + e.box.max) * 0.5f;
    const Vec3 c = e.box.toCanvas.transformPoint({mid.x, mid.y, 0});
    // Sizes are measured from the centre to two edge midpoints and doubled, so scale is included
    // and a rotated box reports its own width and height, not its bounding box.
    const Vec3 right = e.box.toCanvas.transformPoint({e.box.max.x, mid.y, 0});
    const Vec3 top = e.box.toCanvas.transformPoint({mid.x, e.box.max.y, 0});
    auto length = [](Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); };
    out.push_back({e.object,
                   {c.x / unitsPerPixel, kDesignHeight - c.y / unitsPerPixel},
                   {2 * length(c, right) / unitsPerPixel, 2 * length(c, top) / unitsPerPixel}});
  }
  return out;
}

// The reverse of the drawing path: design pixels to canvas units with y flipped, then through the
// inverse matrix into the box.
Vec2 Ui::Entry::local(Vec2 designPoint) const {
  const float unitsPerPixel = canvasSize(*canvas).y / kDesignHeight;
  const Vec3 l = box.toCanvas.inverseAffine().transformPoint(
      {designPoint.x * unitsPerPixel, (kDesignHeight - designPoint.y) * unitsPerPixel, 0});
  return {l.x, l.y};
}

std::vector<Ui::Hit> Ui::hitsAt(Vec2 designPoint) const {
  std::vector<Hit> hits;
  const std::vector<Entry> entries = layout(nullptr, true);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (!takesPointer(*it->object)) continue;
    const Vec2 local = it->local(designPoint);
    if (it->box.contains(local)) hits.push_back({it->object, it->box, local});
  }
  return hits;
}

// Unlike hitsAt(), this neither asks whether the object takes presses nor whether the point is
// inside, so a slider can follow a pointer that has left its track.
std::optional<Ui::Hit> Ui::locate(const Object& obj, Vec2 designPoint) const {
  for (const Entry& e : layout(nullptr, true))
    if (e.object == &obj) return Hit{e.object, e.box, e.local(designPoint)};
  return std::nullopt;
}

}  // namespace plat
