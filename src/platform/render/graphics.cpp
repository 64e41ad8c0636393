#include "platform/render/graphics.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "platform/base/memory.h"
#include "platform/core/scene_walk.h"
#include "platform/render/camera.h"
#include "platform/render/pixel_budget.h"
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

void Graphics::usePictures() {
  advancePixelClock();
  for (const Sprite::Wanted& w : records_[current_].pictures()) w.sprite->touch(w.size);
}

void Graphics::fitBudget(int64_t bytes) {
  std::vector<PixelCache*> caches{&engine_.service<Sprites>()};
  if (PixelCache* c = screen().pixelCache()) caches.push_back(c);
  fitPixelBudget(caches, bytes);
}

void Graphics::drawFrame(bool exactSizes) {
  recordFrame(exactSizes);
  usePictures();
  const DrawRecord& r = records_[current_];
  const bool keptNothing = screen().drawNextWhole();
  r.replay(screen());
  noteChanged({PixelRect{0, 0, r.width(), r.height()}});
  invalidated_ = keptNothing;
  fitBudget();
}

bool Graphics::drawChanges() {
  recordFrame(false);
  usePictures();
  const DrawRecord& r = records_[current_];
  Renderer& s = screen();
  if (invalidated_ || !s.keepsPixels()) {
    r.replay(s);
    noteChanged({PixelRect{0, 0, r.width(), r.height()}});
    invalidated_ = false;
    fitBudget();
    return true;
  }
  const std::vector<PixelRect> parts = r.changesSince(records_[1 - current_], s.clipsExactly());
  // Pixels are made only by drawing: a frame that draws nothing has nothing to fit.
  if (parts.empty()) return false;
  r.replay(s, parts);
  noteChanged(parts);
  fitBudget();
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

PixelSize Graphics::captureSize(const Camera& camera, int width, int height) {
  if (width <= 0 || height <= 0) {
    const PixelRect screenArea = screen().screenArea();
    return {screenArea.w, screenArea.h};
  }
  const ViewportRect& vp = camera.viewport();
  // The whole view, at the size that gives the viewport the size asked.
  return {std::max(1, static_cast<int>(std::lround(width / std::max(vp.width, 1e-3f)))),
          std::max(1, static_cast<int>(std::lround(height / std::max(vp.height, 1e-3f))))};
}

void Graphics::recordCapture(const Camera& camera, PixelSize whole, DrawRecord& record) {
  const int w = whole.w * 2, h = whole.h * 2;
  record.reset(w, h);
  record.setSizesSettle(false);
  record.begin(camera.backgroundColor());
  const PixelRect area{0, 0, w, h};
  drawWorld(record, viewFor(&camera, area));
  if (layerAbove) layerAbove(engine_, record, area, &camera);
}

void Graphics::prepareCapture(const Camera& camera, int width, int height) {
  // The capture's pictures are four screens' worth: what the screen is not
  // showing goes first, not after.
  fitBudget(0);
  DrawRecord record;
  recordCapture(camera, captureSize(camera, width, height), record);
  captureMaking_ = Sprite::startMaking(record.pictures());
  // A thread of our own, not std::async: where no thread can be had (the
  // browser) that must fail at once, and the browser's std::async hangs.
  std::promise<std::unique_ptr<Renderer>> made;
  captureTarget_ = made.get_future();
  try {
    captureTargetMaker_ = JoiningThread([made = std::move(made), w = record.width(), h = record.height()]() mutable {
      try {
        made.set_value(makeSurfaceRenderer(w, h));
      } catch (const std::runtime_error&) {
        made.set_value(nullptr);  // the capture makes its own, and says why if it cannot
      }
    });
  } catch (const std::system_error&) {
    captureTarget_ = {};  // no thread to be had: the capture makes its own
  }
}

bool Graphics::captureReady() const {
  return (!captureMaking_ || captureMaking_->done()) &&
         (!captureTarget_.valid() || captureTarget_.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
}

Picture Graphics::capture(const Camera& camera) { return captureWhole(camera, captureSize(camera, 0, 0)); }

Picture Graphics::capture(const Camera& camera, int width, int height) {
  return captureWhole(camera, captureSize(camera, width, height));
}

Picture Graphics::captureWhole(const Camera& camera, PixelSize whole) {
  // Recorded first, so that its new pictures are rasterised together.
  DrawRecord record;
  recordCapture(camera, whole, record);
  const int w = record.width(), h = record.height();
  const PixelRect area{0, 0, w, h};
  if (captureMaking_) {
    captureMaking_->keepFor(record.pictures());
    captureMaking_.reset();
  }
  Picture full;
  {
    std::unique_ptr<Renderer> target = captureTarget_.valid() ? captureTarget_.get() : nullptr;
    if (!target || target->width() != w || target->height() != h) target = makeSurfaceRenderer(w, h);
    record.replay(*target);
    full = target->readHalf(area);
  }
  // A capture is drawn once: its target (four screens of pixels) is gone
  // already, and the pictures made only for it go too, or a share would
  // leave them behind until each sprite needs another size.
  record.forgetSizesNotIn(records_[current_]);
  returnFreedMemory();
  const ViewportRect& vp = camera.viewport();
  // The viewport's y counts from the bottom; pictures' rows from the top.
  const int cw = static_cast<int>(std::lround(vp.width * full.width));
  const int ch = static_cast<int>(std::lround(vp.height * full.height));
  const int cx = static_cast<int>(std::lround(vp.x * full.width));
  const int cy = full.height - static_cast<int>(std::lround(vp.y * full.height)) - ch;
  return crop(full, {cx, cy, cw, ch});
}

}  // namespace plat
