#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"
#include "game/AchievementCounter.h"

namespace Game {

// Counts the critical hits of a level; registered in Controllers at start-up. Its counting comes
// with the hit feedback.
class AchievementController : public engine::Component {
  ENGINE_TYPE(AchievementController) {}

  // The critical hits of the current level; the achievements count them.
  const AchievementCounter& CounterLevel() const { return _counterLevel; }

 private:
  AchievementCounter _counterLevel;
};
ENGINE_REGISTER(AchievementController)

}  // namespace Game
