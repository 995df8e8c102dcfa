#pragma once

#include "engine/core/type_registry.h"
#include "engine/ui/image.h"
#include "helpers/AppearOfGraphic.h"

namespace EngineHelpers {

// Fades an image in each time it is enabled.
class AppearOfImage : public AppearOfGraphic<engine::Image> {
  ENGINE_TYPE(AppearOfImage);

 protected:
  // The image may outlive this component; its fade must not.
  void OnDestroy() override;
};
ENGINE_REGISTER(AppearOfImage)

}  // namespace EngineHelpers
