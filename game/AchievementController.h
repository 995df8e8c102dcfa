#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/math/bezier_spline.h"
#include "engine/routine/routine.h"
#include "engine/ui/rect_transform.h"
#include "game/AchievementCounter.h"

namespace Game {

class Level;

// Queues the critical hits of a level and shows them one after the other: each is counted with
// its coins for the win screen and, with flying images on, sends its picture along the curve.
// Registered in Controllers at start-up.
class AchievementController : public engine::Component {
  ENGINE_TYPE(AchievementController);

  // The critical hits of the current level; the win screen pays them.
  const AchievementCounter& CounterLevel() const { return _counterLevel; }
  AchievementCounter& CounterLevel() { return _counterLevel; }
  // Messages received and not yet shown.
  const std::vector<std::string>& PoolAchievement() const { return _poolAchievement; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void HandlerOnAchievement(std::string_view message);
  void HandlerLevelCreatedComplete(Level& level, int number);
  engine::Routine DisplayQueue();
  void ShowCriticalHit(const std::string& message);

  bool _useFlyingImages = false;
  engine::Ref<engine::RectTransform> _rootUI;
  engine::Ref<engine::BezierSpline> _spline;
  float _intervalSpawn = 0.2f;
  int _price = 10;
  AchievementCounter _counterLevel;
  std::vector<std::string> _poolAchievement;
};
ENGINE_REGISTER(AchievementController)

}  // namespace Game
