#include "helpers/DestroyObjectInTime.h"

#include "engine/core/scene.h"
#include "engine/tween/tweens.h"

namespace EngineHelpers {

void DestroyObjectInTime::Start() {
  // Keyed to this component: should it go first, the call goes with it.
  scene()
      .GetSystem<engine::Tweens>()
      .DelayedCall(
          _delay, [this] { scene().Destroy(gameObject()); }, true)
      .SetTarget(*this);
}

}  // namespace EngineHelpers

namespace EngineHelpers {

void DestroyObjectInTime::Reflect(::engine::TypeBuilder<DestroyObjectInTime>& type) {
  type.Field("_delay", &DestroyObjectInTime::_delay);
}

}  // namespace EngineHelpers
