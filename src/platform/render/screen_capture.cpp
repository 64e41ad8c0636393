/*
 * Queues requests for camera pictures and carries them out on a later frame. Each request keeps
 * the number of the frame that asked; update takes up only those from earlier frames, has Graphics
 * draw them, resizes a result whose size differs from the one asked for and passes it to the
 * completion. Preparing a capture bypasses the queue and goes to Graphics at once.
 */
#include "platform/render/screen_capture.h"

#include <stdexcept>
#include <utility>

#include "platform/base/log.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/scene_walk.h"
#include "platform/media/picture_ops.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"

namespace plat {

PLAT_REGISTER(ScreenCapture);

ScreenCapture& ScreenCapture::inScene(Engine& engine) {
  ScreenCapture* found = nullptr;
  walkActive(engine, [&](Object& o) {
    // The walk goes on after a hit, so this test keeps the first one. A disabled one does not
    // count: if there is no other, a new one is made.
    if (!found)
      if (auto* c = o.getComponent<ScreenCapture>(); c && c->enabled()) found = c;
  });
  if (found) return *found;
  return engine.createObject("ScreenCapture").addComponent<ScreenCapture>();
}

void ScreenCapture::capture(Camera& camera, int width, int height, Completion done) {
  if (width < 0 || height < 0) throw std::invalid_argument("a capture size cannot be negative");
  requests_.push_back({&camera, width, height, false, std::move(done), engine().frameCount()});
}

void ScreenCapture::captureDrawnAt(Camera& camera, int width, int height, Completion done) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("a drawn capture needs a size");
  requests_.push_back({&camera, width, height, true, std::move(done), engine().frameCount()});
}

void ScreenCapture::prepare(Camera& camera, int width, int height) {
  if (width < 0 || height < 0) throw std::invalid_argument("a capture size cannot be negative");
  engine().service<Graphics>().prepareCapture(camera, width, height);
}

void ScreenCapture::update() {
  const uint64_t now = engine().frameCount();
  // Taken out first: a completion may ask for the next capture.
  std::vector<Request> due;
  std::erase_if(requests_, [&](Request& r) {
    // A request made in frame 10 stays through an update in frame 10 and is taken by the first one
    // in frame 11 or later.
    if (r.frame >= now) return false;
    due.push_back(std::move(r));
    return true;
  });
  Graphics& graphics = engine().service<Graphics>();
  for (Request& r : due) {
    Camera* camera = r.camera.tryGet();
    if (!camera) {
      log::error("A capture was dropped: its camera is gone");
      continue;
    }
    engine().guard(this, "capture of ", camera->describe(), [&] {
      Picture picture = r.drawnAt ? graphics.capture(*camera, r.width, r.height) : graphics.capture(*camera);
      // Zero keeps that side as drawn, each side on its own: 0 x 640 asked of a 360 x 800 picture
      // gives 360 x 640, so the proportions can change.
      const int w = r.width ? r.width : picture.width;
      const int h = r.height ? r.height : picture.height;
      if (w != picture.width || h != picture.height) picture = resize(picture, w, h);
      if (r.done) r.done(picture);
    });
  }
}

}  // namespace plat
