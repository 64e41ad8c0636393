#pragma once
// The UI kit's frame: screen-space canvases, layout of their objects,
// drawing above the world and finding what lies under a point.
#include <optional>
#include <vector>

#include "platform/base/handle.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"

namespace plat {

class Camera;
class Sprite;

// A screen-space canvas: its children are laid out in a rectangle of the
// reference resolution, scaled to the screen by its height. Canvases draw
// above the world by sort order (scene order on ties). A canvas given a
// world camera also appears in that camera's captures.
class Canvas : public Component {
  PLAT_COMPONENT(Canvas)
 public:
  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }
  Vec2 referenceResolution() const { return referenceResolution_; }
  const Ref<Camera>& worldCamera() const { return worldCamera_; }


 private:
  PLAT_FIELD(int, sortOrder_) = 0;
  PLAT_FIELD(Vec2, referenceResolution_){720, 1280};
  PLAT_FIELD(Ref<Camera>, worldCamera_);
};

// An object's rectangle: local coordinates around its pivot point, and the
// matrix from them to canvas units (y up).
struct UiBox {
  Mat4 toCanvas;
  Vec2 min, max;
  Vec2 size() const { return max - min; }
  bool contains(Vec2 local) const {
    return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
  }
};

class UiPainter {
 public:
  UiPainter(Renderer& r, PixelRect area, float canvasHeight);
  Renderer& renderer() { return renderer_; }
  // Output pixels per canvas unit.
  float scale() const { return scale_; }
  Vec2 toOutput(const UiBox& box, Vec2 local) const;
  // Output pixels per design pixel, for rasterising sprites.
  float rasterScale() const { return static_cast<float>(area_.h) / kDesignHeight; }
  // A sprite (or plain colour) over the local rectangle lo..hi of the box,
  // with texture coordinates uvLo..uvHi (0..1, y up like the box) at lo and hi.
  void quad(Sprite* sprite, const UiBox& box, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Color color);

 private:
  Renderer& renderer_;
  PixelRect area_;
  float scale_;
};

// A UI component that draws something in its object's rectangle.
class UiGraphic {
 public:
  virtual ~UiGraphic() = default;
  virtual bool visibleUi() const = 0;
  // Whether a press on it counts (it then also stops presses reaching what lies below).
  virtual bool catchesPointer() const = 0;
  virtual void drawUi(UiPainter& painter, const UiBox& box) = 0;
  // A colour the control on the same object multiplies in (held, greyed out).
  virtual void setTint(Color multiplier) = 0;
};

class Ui : public Service {
 public:
  explicit Ui(Engine& engine) : engine_(engine) {}

  // The control just pressed (Input chooses it); nullptr when none is or it has gone.
  Object* selectedObject() const { return selected_.tryGet(); }
  // The control under a resting mouse pointer, drawn a little larger; and
  // the one the keyboard has reached, drawn with a ring around it. Input
  // chooses both; nullptr when there is none.
  Object* hoveredObject() const { return hovered_.tryGet(); }
  Object* focusedObject() const { return focused_.tryGet(); }

  // Every UI object laid out, in drawing order: its rectangle's centre and
  // size in design pixels (y down).
  struct Placed {
    Object* object;
    Vec2 centre;
    Vec2 size;
  };
  std::vector<Placed> placed() const;

  // Draws every canvas (forCamera null) or the canvases given that camera.
  void draw(Renderer& target, PixelRect area, const Camera* forCamera);

  struct Hit {
    Object* object;
    UiBox box;
    Vec2 local;  // the point in the box's local coordinates
  };
  // UI objects that take presses under a point in design pixels (y down),
  // topmost first.
  std::vector<Hit> hitsAt(Vec2 designPoint) const;
  // The rectangle of an object under a canvas and a design-pixel point (y
  // down) in its local coordinates, inside the rectangle or not; nullopt for
  // objects under no canvas.
  std::optional<Hit> locate(const Object& obj, Vec2 designPoint) const;

  void afterUpdate() override;
  void sceneUnloading() override {
    selected_ = nullptr;
    hovered_ = nullptr;
    focused_ = nullptr;
  }

 private:
  struct Entry {
    Object* object;
    UiBox box;
    const Canvas* canvas;  // the canvas it is laid out in
    Vec2 local(Vec2 designPoint) const;
  };
  // Objects of the chosen canvases in drawing order.
  std::vector<Entry> layout(const Camera* forCamera, bool allCanvases) const;

  void setHovered(Object* obj);
  void drawFocusRing(Renderer& target, PixelRect area, const std::vector<Entry>& entries);

  friend class Input;
  Engine& engine_;
  Ref<Object> selected_;
  Ref<Object> hovered_;
  Ref<Object> focused_;
  float hoverLift_ = 0;  // 0..1, eased in after the pointer comes to rest on a control
};

}  // namespace plat
