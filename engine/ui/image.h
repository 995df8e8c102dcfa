#pragma once

#include <string>

#include "engine/core/enum_table.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
ENGINE_ENUM(ImageType, Simple, Filled)

// How a filled image reveals itself as its fill amount grows. Origins: Horizontal 0 left,
// 1 right; Vertical 0 bottom, 1 top; the radial kinds 0 bottom, 1 right, 2 top, 3 left.
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
ENGINE_ENUM(FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

// A sprite (by name; an empty name draws a plain rectangle of the colour) stretched over the
// element's rectangle, whole or filled part of the way (progress bars, radial timers).
class Image : public Graphic {
  ENGINE_TYPE(Image);

  const std::string& sprite() const { return sprite_; }
  void SetSprite(std::string sprite) { sprite_ = std::move(sprite); }
  ImageType imageType() const { return imageType_; }
  void SetImageType(ImageType type) { imageType_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod method) { fillMethod_ = method; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1

 private:
  std::string sprite_;
  ImageType imageType_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Horizontal;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.0f;
};
ENGINE_REGISTER(Image)

}  // namespace engine
