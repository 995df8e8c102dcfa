#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game {

// The scene's camera rig, registered in Controllers at start-up; its behaviour comes with the
// camera.
class CameraController : public engine::Component {
  ENGINE_TYPE(CameraController) {}
};
ENGINE_REGISTER(CameraController)

}  // namespace Game
