#pragma once
// UI pictures and labels: Image (a sprite, plain or filled), RawImage (a
// picture made at run time) and Text.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/value_codec.h"
#include "platform/media/image_codec.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui.h"

namespace plat {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
template <>
struct EnumNames<ImageType> {
  static constexpr const char* names[] = {"Simple", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr const char* names[] = {"Horizontal", "Vertical", "Radial360"};
};

// Shared by every UI graphic: colour and whether it takes presses.
class UiGraphicBase : public Component, public UiGraphic {
  PLAT_FIELDS(UiGraphicBase)
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }
  bool visibleUi() const override { return isActiveAndEnabled(); }
  bool catchesPointer() const override { return raycastTarget_; }
  void setTint(Color multiplier) override { tint_ = multiplier; }

 protected:
  // The colour with the look of the control on the same object.
  Color tinted() const { return multiply(color_, tint_); }

 private:
  PLAT_FIELD(Color, color_);
  PLAT_FIELD(bool, raycastTarget_) = true;
  Color tint_;
};

class Image : public UiGraphicBase {
  PLAT_COMPONENT(Image, UiGraphicBase)
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  // Drawn instead of sprite while set.
  const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_; }
  void setOverrideSprite(std::shared_ptr<Sprite> s) { overrideSprite_ = std::move(s); }
  ImageType imageType() const { return type_; }
  void setImageType(ImageType t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) { fillMethod_ = m; }
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int o) { fillOrigin_ = o; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool on) { fillClockwise_ = on; }
  float fillAmount() const;
  void setFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool on) { preserveAspect_ = on; }

  void drawUi(UiPainter& painter, const UiBox& box) override;


 private:
  PLAT_FIELD(std::shared_ptr<Sprite>, sprite_);
  PLAT_FIELD(std::shared_ptr<Sprite>, overrideSprite_);
  PLAT_FIELD(ImageType, type_) = ImageType::Simple;
  PLAT_FIELD(FillMethod, fillMethod_) = FillMethod::Horizontal;
  PLAT_FIELD(int, fillOrigin_) = 0;
  PLAT_FIELD(bool, fillClockwise_) = true;
  PLAT_FIELD(float, fillAmount_) = 1;
  PLAT_FIELD(bool, preserveAspect_) = false;

  void drawRadial(UiPainter& painter, const UiBox& box, Sprite* s, Vec2 lo, Vec2 hi, Color c);
};

class RawImage : public UiGraphicBase {
  PLAT_COMPONENT(RawImage, UiGraphicBase)
 public:
  void setPicture(const Picture& picture);
  // The picture's sprite, nullptr before the first setPicture.
  const std::shared_ptr<Sprite>& texture() const { return texture_; }
  void drawUi(UiPainter& painter, const UiBox& box) override;

 private:
  std::shared_ptr<Sprite> texture_;
};

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
template <>
struct EnumNames<TextAnchor> {
  static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};

// A label in the Quicksand font, wrapped to its rectangle's width.
class Text : public UiGraphicBase {
  PLAT_COMPONENT(Text, UiGraphicBase)
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size; }
  TextAnchor alignment() const { return alignment_; }
  void setAlignment(TextAnchor a) { alignment_ = a; }

  void drawUi(UiPainter& painter, const UiBox& box) override;


 private:
  PLAT_FIELD(std::string, text_);
  PLAT_FIELD_IN(int, fontSize_, 0, 500) = 36;
  PLAT_FIELD(TextAnchor, alignment_) = TextAnchor::MiddleCenter;

  // What rendered_ was made from.
  struct Key {
    std::string text;
    int pixelSize = 0, wrap = 0;
    TextAnchor alignment{};
  };
  Key key_;
  std::shared_ptr<Sprite> rendered_;  // canvas units: rasterised at the painter's scale
};

}  // namespace plat
