#include "helpers/AppearOfImage.h"

namespace EngineHelpers {

void AppearOfImage::OnDestroy() {
  if (engine::Image* target = _target.Get()) scene().GetSystem<engine::Tweens>().Kill(*target);
}

}  // namespace EngineHelpers
