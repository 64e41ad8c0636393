#pragma once
// An orthographic camera. Its viewport (fractions of the screen, y from the
// bottom, as {x = 0, y = 0, width = 1, height = 1}) is the part of the
// screen its captures keep.
#include "platform/base/math.h"
#include "platform/core/component.h"
#include "platform/core/value_codec.h"
#include "platform/media/image_codec.h"

namespace plat {

struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;
};
template <>
struct RecordDescription<ViewportRect> {
  template <class B>
  static void describe(B& b) {
    b.field("x", &ViewportRect::x, 0.0f, 1.0f)
        .field("y", &ViewportRect::y, 0.0f, 1.0f)
        .field("width", &ViewportRect::width, 0.0f, 1.0f)
        .field("height", &ViewportRect::height, 0.0f, 1.0f);
  }
};

class Camera : public Component {
  PLAT_COMPONENT(Camera)
 public:
  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight; }
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(Color c) { backgroundColor_ = c; }
  int depth() const { return depth_; }
  const ViewportRect& viewport() const { return viewport_; }
  void setViewport(ViewportRect r) { viewport_ = r; }

  // The viewport's size in screen pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  // What the camera sees, 24-bit RGB at its pixel size, 4x anti-aliased.
  Picture captureRgb() const;


 private:
  // Half the view's height in world units: zero would ask for infinitely
  // large pictures.
  PLAT_FIELD_IN(float, orthographicSize_, 0.01f, 1e5f) = 5;
  PLAT_FIELD(Color, backgroundColor_){0, 0, 0, 1};
  PLAT_FIELD(int, depth_) = 0;
  PLAT_FIELD(ViewportRect, viewport_);
};

}  // namespace plat
