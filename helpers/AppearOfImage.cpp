/*
 * Ends the image's running fade when the component is destroyed, and registers the target, end
 * value and duration inherited from AppearOfGraphic under this type.
 */
#include "helpers/AppearOfImage.h"

namespace EngineHelpers {

void AppearOfImage::OnDestroy() {
  if (engine::Image* target = _target.Get()) scene().GetSystem<engine::Tweens>().Kill(*target);
}

}  // namespace EngineHelpers

namespace EngineHelpers {

void AppearOfImage::Reflect(::engine::TypeBuilder<AppearOfImage>& type) {
  type.Field("_target", &AppearOfImage::_target)
      .Field("_endValue", &AppearOfImage::_endValue)
      .Field("_duration", &AppearOfImage::_duration);
}

}  // namespace EngineHelpers
