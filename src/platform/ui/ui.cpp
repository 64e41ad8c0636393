#include "platform/ui/ui.h"

#include <algorithm>

#include "platform/core/object.h"
#include "platform/core/scene_walk.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/ui/pressable.h"
#include "platform/ui/rect_transform.h"

namespace plat {

namespace {
// The canvases are the layer the frame service draws above the world.
[[maybe_unused]] const bool drawnAboveTheWorld = [] {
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
  const float h = c.referenceResolution().y;
  return {h * kDesignWidth / kDesignHeight, h};
}

UiBox canvasBox(const Canvas& c) {
  const Vec2 s = canvasSize(c);
  return {Mat4::translation({s.x / 2, s.y / 2, 0}), {-s.x / 2, -s.y / 2}, {s.x / 2, s.y / 2}};
}

Vec2 lerp(Vec2 a, Vec2 b, Vec2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }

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
  const Vec2 at = lerp(lo, hi, pivot) + Vec2{p.x, p.y};
  UiBox box;
  box.toCanvas = parent.toCanvas * Mat4::trs({at.x, at.y, 0}, obj.localEulerAngles(), obj.localScale());
  box.min = {-pivot.x * size.x, -pivot.y * size.y};
  box.max = {(1 - pivot.x) * size.x, (1 - pivot.y) * size.y};
  return box;
}

const Canvas* activeCanvas(const Object& o) {
  for (const Canvas* c : o.getComponents<Canvas>())
    if (c->enabled()) return c;
  return nullptr;
}

bool takesPointer(const Object& o) {
  for (const auto& c : o.components()) {
    if (c->destroyed() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<const UiGraphic*>(c.get()); g && g->visibleUi() && g->catchesPointer()) return true;
    if (dynamic_cast<const Pressable*>(c.get()) && !dynamic_cast<const WorldPressable*>(c.get())) return true;
  }
  return false;
}
}  // namespace

UiPainter::UiPainter(Renderer& r, PixelRect area, float canvasHeight)
    : renderer_(r), area_(area), scale_(static_cast<float>(area.h) / canvasHeight) {}

Vec2 UiPainter::toOutput(const UiBox& box, Vec2 local) const {
  const Vec3 c = box.toCanvas.transformPoint({local.x, local.y, 0});
  return {area_.x + c.x * scale_, area_.y + area_.h - c.y * scale_};
}

void UiPainter::quad(Sprite* sprite, const UiBox& box, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color) {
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
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const CanvasAt& a, const CanvasAt& b) { return a.canvas->sortOrder() < b.canvas->sortOrder(); });
  std::vector<Entry> out;
  for (const CanvasAt& ca : canvases) {
    // Nested canvases draw in their own turn.
    auto visit = [&](auto& self, Object& o, const UiBox& box) -> void {
      out.push_back({&o, box, ca.canvas});
      for (size_t i = 0; i < o.childCount(); ++i) {
        Object& ch = *o.child(i);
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
    if (e.canvas != current) {
      current = e.canvas;
      painter.emplace(target, area, canvasSize(*current).y);
    }
    for (const auto& comp : e.object->components())
      if (auto* g = dynamic_cast<UiGraphic*>(comp.get()); g && !comp->destroyed() && g->visibleUi())
        g->drawUi(*painter, e.box);
  }
}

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

std::optional<Ui::Hit> Ui::locate(const Object& obj, Vec2 designPoint) const {
  for (const Entry& e : layout(nullptr, true))
    if (e.object == &obj) return Hit{e.object, e.box, e.local(designPoint)};
  return std::nullopt;
}

}  // namespace plat
