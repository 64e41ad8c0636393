#pragma once
// The frame service: the world through the main camera, sorted by sorting
// order, then the layer above it (the UI). Captures of a camera are drawn the
// same way off screen at twice the size and filtered down (4x anti-aliasing).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/image_codec.h"
#include "platform/render/draw_record.h"
#include "platform/render/renderer.h"
#include "platform/render/world_drawing.h"

namespace plat {

class Camera;

// What is drawn above the world (the UI kit's canvases), for the frame and
// for captures of a camera (`forCamera`, null for the frame). The frame
// service knows the layer only through this, set once by the layer's own
// module when the program starts, so the drawing below the UI needs nothing
// of it.
using LayerAbove = void (*)(Engine& engine, Renderer& target, PixelRect area, const Camera* forCamera);
void setLayerAbove(LayerAbove draw);

class Graphics : public Service {
 public:
  explicit Graphics(Engine& engine);
  ~Graphics() override;

  // The screen: a window, or an off-screen picture at the design size when
  // none has been given.
  Renderer& screen();
  void setScreen(std::unique_ptr<Renderer> screen);
  // Size of the game's part of the screen in pixels.
  int screenWidth() { return screen().screenArea().w; }
  int screenHeight() { return screen().screenArea().h; }

  // Draws the current state into the screen (not shown until present()).
  // Exact sizes give every sprite pixels at the size it is drawn at at once,
  // even while that size is still changing.
  void drawFrame(bool exactSizes = false);
  // Draws only when the frame would differ from the one drawn last, or the
  // screen was invalidated since; true when it drew. A screen that keeps its
  // pixels is redrawn only where the frame differs.
  bool drawChanges();
  // The screen's pixels are lost or stale (an exposed or resized window).
  void invalidate() { invalidated_ = true; }
  // Shows what was drawn since the last present.
  void present();
  // The parts of the screen drawn since the last present, in output pixels.
  const std::vector<PixelRect>& changed() const { return changed_; }
  // The current frame at the design resolution.
  Picture screenshot();
  // The camera's view rendered at the screen's size with 4x anti-aliasing,
  // its viewport cut out.
  Picture capture(const Camera& camera);
  // The same, drawn so that its viewport comes out at width x height
  // whatever the screen's size: the view's height fills the picture and its
  // width follows the picture's shape (nothing is stretched).
  Picture capture(const Camera& camera, int width, int height);

  // The enabled camera of lowest depth (first in scene order on ties).
  Camera* mainCamera() const;
  WorldView viewFor(const Camera* camera, PixelRect area) const;

 private:
  void drawWorld(Renderer& target, const WorldView& view);
  // The camera's whole view drawn at fullW x fullH, its viewport cut out.
  Picture captureWhole(const Camera& camera, int fullW, int fullH);
  // Records the frame into the next record.
  void recordFrame(bool exactSizes);
  // Notes a part of the screen as drawn, for the next present.
  void noteChanged(const std::vector<PixelRect>& parts);

  struct DrawItem {
    int order;
    WorldDrawable* drawable;
  };
  Engine& engine_;
  std::vector<DrawItem> drawList_;  // kept between frames for its capacity
  std::unique_ptr<Renderer> screen_;
  DrawRecord records_[2];
  int current_ = 0;  // the record of the frame drawn last
  uint64_t settlingFrames_ = 0;  // frames recorded with sizes that settle
  bool invalidated_ = true;
  std::vector<PixelRect> changed_;
};

}  // namespace plat
