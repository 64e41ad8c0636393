#pragma once
// The frame service: the world through the main camera, sorted by sorting
// order, then the layer above it (the UI). Captures of a camera are drawn the
// same way off screen at twice the size and filtered down (4x anti-aliasing).
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "platform/base/joining_thread.h"
#include "platform/core/engine.h"
#include "platform/media/image_codec.h"
#include "platform/render/draw_record.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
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
  // Bytes of sprite pixels, textures and kept copies held between frames
  // (pixel_budget.h); those in use in a frame stay whatever they cost.
  static constexpr int64_t kPixelBudgetBytes = int64_t{40} << 20;
  // A capture of the camera is coming (in a moment, after the scene's last
  // changes): the pictures it would draw now are rasterised meanwhile on
  // threads of their own, so that the capture's frame only draws. The size
  // is capture()'s, 0 x 0 for the screen's.
  void prepareCapture(const Camera& camera, int width = 0, int height = 0);
  // The prepared capture's pictures are made (or none was prepared).
  bool captureReady() const;

  // The enabled camera of lowest depth (first in scene order on ties).
  Camera* mainCamera() const;
  WorldView viewFor(const Camera* camera, PixelRect area) const;

 private:
  void drawWorld(Renderer& target, const WorldView& view);
  // The size of the camera's whole view for a capture at width x height
  // (0 x 0: the screen's).
  PixelSize captureSize(const Camera& camera, int width, int height);
  // The camera's whole view drawn at that size, its viewport cut out.
  Picture captureWhole(const Camera& camera, PixelSize whole);
  // The capture's drawing calls, at twice that size.
  void recordCapture(const Camera& camera, PixelSize whole, DrawRecord& record);
  // Records the frame into the next record.
  void recordFrame(bool exactSizes);
  // The frame's pictures are in use, drawn again or not; the least recently
  // used pixels past the budget go.
  void usePictures();
  void fitBudget(int64_t bytes = kPixelBudgetBytes);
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
  std::unique_ptr<Sprite::Making> captureMaking_;
  // The capture's target, made off the frame too: four screens of pixels
  // take a while to be handed over and cleared.
  std::future<std::unique_ptr<Renderer>> captureTarget_;
  JoiningThread captureTargetMaker_;
};

}  // namespace plat
