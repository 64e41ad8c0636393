#pragma once
// UI layout rectangles. Units are canvas pixels (720x1280 at the reference
// resolution), x right and y up, anchors and pivots as fractions of the
// parent's rectangle from its bottom-left corner:
//   anchorMin = (0, 1), anchorMax = (0, 1), pivot = (0, 1)  pins to the top-left
//   anchorMin = (0, 0), anchorMax = (1, 1), sizeDelta = (0, 0)  fills the parent
// The anchored position is the object's local position (x, y), so moving the
// object moves the rectangle. Scale and z rotation turn it about its pivot.
// A UI object without a RectTransform fills its parent.
#include "platform/base/math.h"
#include "platform/core/component.h"

namespace plat {

class RectTransform;

// Writes the scene file's anchoredPosition into the object's local position.
struct AnchoredPositionField {
  RectTransform* owner = nullptr;
};
template <>
struct Codec<AnchoredPositionField> {
  static void decode(const Value& v, AnchoredPositionField& out, LoadContext& ctx);
};

class RectTransform : public Component {
  PLAT_COMPONENT(RectTransform)
 public:
  RectTransform() { anchoredPosition_.owner = this; }

  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 a) { anchorMin_ = a; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 a) { anchorMax_ = a; }
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 p) { pivot_ = p; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 s) { sizeDelta_ = s; }
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);


 private:
  PLAT_FIELD(Vec2, anchorMin_){0.5f, 0.5f};
  PLAT_FIELD(Vec2, anchorMax_){0.5f, 0.5f};
  PLAT_FIELD(Vec2, pivot_){0.5f, 0.5f};
  PLAT_FIELD(Vec2, sizeDelta_){100, 100};
  // Kept in the object's local position; this only receives the scene's value.
  PLAT_FIELD(AnchoredPositionField, anchoredPosition_);
};

}  // namespace plat
