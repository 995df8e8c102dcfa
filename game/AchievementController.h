#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace Game {

// Counts the critical hits of a level; registered in Controllers at start-up. Its counting comes
// with the hit feedback.
class AchievementController : public engine::Component {
  ENGINE_TYPE(AchievementController) {}
};
ENGINE_REGISTER(AchievementController)

}  // namespace Game
