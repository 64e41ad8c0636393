#pragma once
// The capture object: takes a camera's picture on a later frame, so whatever
// is hidden in the frame that asks stays out of it, and hands the picture to
// a completion on the main thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/handle.h"
#include "platform/core/component.h"
#include "platform/media/image_codec.h"

namespace plat {

class Camera;

class ScreenCapture : public Component {
  PLAT_COMPONENT(ScreenCapture)
 public:
  using Completion = std::function<void(const Picture&)>;

  // The capture object of the current scene; one is made there when none is.
  static ScreenCapture& inScene(Engine& engine);

  // The camera drawn off screen at the screen's size with 4x anti-aliasing,
  // its viewport cut out, as 24-bit RGB of width x height (0 for either: the
  // camera's own pixel size). `done` runs in the update of a later frame; a
  // request dies with this object or with its camera.
  void capture(Camera& camera, int width, int height, Completion done);
  // The same, but the camera drawn at width x height instead of scaled from
  // the screen's size: a picture as sharp at that size on any window.
  void captureDrawnAt(Camera& camera, int width, int height, Completion done);
  // A capture of the camera will be asked for soon (drawn at width x height
  // as by captureDrawnAt, or 0 x 0 as by capture): the pictures it would
  // draw as the scene is now are rasterised meanwhile, off the frames.
  void prepare(Camera& camera, int width = 0, int height = 0);
  size_t pendingCount() const { return requests_.size(); }

 protected:
  void update() override;

 private:
  struct Request {
    Ref<Camera> camera;
    int width = 0, height = 0;
    bool drawnAt = false;
    Completion done;
    uint64_t frame = 0;  // the frame that asked
  };
  std::vector<Request> requests_;
};

}  // namespace plat
