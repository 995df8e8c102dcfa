#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game {

// Shows the floating damage numbers; registered in Controllers at start-up. The numbers come with
// the hit feedback.
class DamageNumberController : public engine::Component {
  ENGINE_TYPE(DamageNumberController) {}
};
ENGINE_REGISTER(DamageNumberController)

}  // namespace Game
