#include "platform/render/graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_walk.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"

namespace plat {

namespace {
LayerAbove layerAbove = nullptr;
}  // namespace

void setLayerAbove(LayerAbove draw) { layerAbove = draw; }

Graphics::Graphics(Engine& engine) : engine_(engine) {}
Graphics::~Graphics() = default;

Renderer& Graphics::screen() {
  if (!screen_) screen_ = makeSurfaceRenderer(kDesignWidth, kDesignHeight);
  return *screen_;
}

void Graphics::setScreen(std::unique_ptr<Renderer> s) {
  screen_ = std::move(s);
  invalidated_ = true;
}

Camera* Graphics::mainCamera() const {
  Camera* best = nullptr;
  walkActive(engine_, [&](Object& o) {
    for (Camera* c : o.getComponents<Camera>())
      if (c->enabled() && (!best || c->depth() < best->depth())) best = c;
  });
  return best;
}

WorldView Graphics::viewFor(const Camera* camera, PixelRect area) const {
  WorldView v;
  v.area = area;
  if (camera) {
    const Vec3 p = camera->object().position();
    v.center = {p.x, p.y};
    v.halfHeight = std::max(0.001f, camera->orthographicSize());
  }
  return v;
}

void Graphics::drawWorld(Renderer& target, const WorldView& view) {
  drawList_.clear();
  walkActive(engine_, [&](Object& o) {
    for (const auto& c : o.components())
      if (auto* d = dynamic_cast<WorldDrawable*>(c.get()); d && !c->destroyed() && d->visible())
        drawList_.push_back({d->drawOrder(), d});
  });
  // Stable: equal orders keep scene order.
  std::stable_sort(drawList_.begin(), drawList_.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.order < b.order; });
  WorldPainter painter(target, view);
  for (const DrawItem& it : drawList_) it.drawable->drawWorld(painter);
}

void Graphics::recordFrame(bool exactSizes) {
  Renderer& s = screen();
  current_ = 1 - current_;
  DrawRecord& r = records_[current_];
  r.reset(s.width(), s.height());
  r.setSizesSettle(!exactSizes, exactSizes ? 0 : ++settlingFrames_);
  const Camera* cam = mainCamera();
  r.begin(cam ? cam->backgroundColor() : Color{0, 0, 0, 1});
  drawWorld(r, viewFor(cam, r.screenArea()));
  if (layerAbove) layerAbove(engine_, r, r.screenArea(), nullptr);
}

void Graphics::noteChanged(const std::vector<PixelRect>& parts) {
  // Frames drawn and never shown (off screen) must not pile up parts.
  const DrawRecord& r = records_[current_];
  const PixelRect whole{0, 0, r.width(), r.height()};
  if (!changed_.empty() && changed_.front() == whole) return;
  changed_.insert(changed_.end(), parts.begin(), parts.end());
  if (changed_.size() > 4 * DrawRecord::kMaxParts || std::find(changed_.begin(), changed_.end(), whole) != changed_.end())
    changed_.assign(1, whole);
}

void Graphics::drawFrame(bool exactSizes) {
  recordFrame(exactSizes);
  const DrawRecord& r = records_[current_];
  const bool keptNothing = screen().drawNextWhole();
  r.replay(screen());
  noteChanged({PixelRect{0, 0, r.width(), r.height()}});
  invalidated_ = keptNothing;
}

bool Graphics::drawChanges() {
  recordFrame(false);
  const DrawRecord& r = records_[current_];
  Renderer& s = screen();
  if (invalidated_ || !s.keepsPixels()) {
    r.replay(s);
    noteChanged({PixelRect{0, 0, r.width(), r.height()}});
    invalidated_ = false;
    return true;
  }
  const std::vector<PixelRect> parts = r.changesSince(records_[1 - current_], s.clipsExactly());
  if (parts.empty()) return false;
  r.replay(s, parts);
  noteChanged(parts);
  return true;
}

void Graphics::present() {
  screen().present(changed_);
  changed_.clear();
}

Picture Graphics::screenshot() {
  // A script's pictures do not depend on the frames drawn before them.
  drawFrame(true);
  return resize(screen().read(screen().screenArea()), kDesignWidth, kDesignHeight);
}

Picture Graphics::capture(const Camera& camera) {
  const PixelRect screenArea = screen().screenArea();
  return captureWhole(camera, screenArea.w, screenArea.h);
}

Picture Graphics::capture(const Camera& camera, int width, int height) {
  const ViewportRect& vp = camera.viewport();
  // The whole view, at the size that gives the viewport the size asked.
  const int fullW = std::max(1, static_cast<int>(std::lround(width / std::max(vp.width, 1e-3f))));
  const int fullH = std::max(1, static_cast<int>(std::lround(height / std::max(vp.height, 1e-3f))));
  return captureWhole(camera, fullW, fullH);
}

Picture Graphics::captureWhole(const Camera& camera, int fullW, int fullH) {
  const int w = fullW * 2, h = fullH * 2;
  // Recorded first, so that its new pictures are rasterised together.
  DrawRecord record;
  record.reset(w, h);
  record.setSizesSettle(false);
  record.begin(camera.backgroundColor());
  const PixelRect area{0, 0, w, h};
  drawWorld(record, viewFor(&camera, area));
  if (layerAbove) layerAbove(engine_, record, area, &camera);
  Picture full;
  {
    std::unique_ptr<Renderer> target = makeSurfaceRenderer(w, h);
    record.replay(*target);
    full = boxDownsample2x(target->read(area));
  }
  // A capture is drawn once: its target (four screens of pixels) is gone
  // already, and the pictures made only for it go too, or a share would
  // leave them behind until each sprite needs another size.
  record.forgetSizesNotIn(records_[current_]);
  const ViewportRect& vp = camera.viewport();
  // The viewport's y counts from the bottom; pictures' rows from the top.
  const int cw = static_cast<int>(std::lround(vp.width * full.width));
  const int ch = static_cast<int>(std::lround(vp.height * full.height));
  const int cx = static_cast<int>(std::lround(vp.x * full.width));
  const int cy = full.height - static_cast<int>(std::lround(vp.y * full.height)) - ch;
  return crop(full, {cx, cy, cw, ch});
}

}  // namespace plat
