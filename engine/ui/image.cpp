/*
 * Keeps the fill amount within 0 to 1 when set through SetFillAmount, so 1.5 is stored as 1, and
 * exposes the sprite and fill settings to reflection on top of the Graphic base.
 */
#include "engine/ui/image.h"

#include <algorithm>

namespace engine {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace engine

namespace engine {

void Image::Reflect(::engine::TypeBuilder<Image>& type) {
  type.Base<Graphic>()
      .Field("sprite", &Image::sprite_)
      .Field("imageType", &Image::imageType_)
      .Field("fillMethod", &Image::fillMethod_)
      .Field("fillOrigin", &Image::fillOrigin_)
      .Field("fillClockwise", &Image::fillClockwise_)
      .Field("fillAmount", &Image::fillAmount_)
      .Operation("SetSprite", &Image::SetSprite)
      .Operation("SetFillAmount", &Image::SetFillAmount);
}

}  // namespace engine
