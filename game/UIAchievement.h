/*
 * Declares the critical hit picture and the timing of its pop. The scale runs through two tweens
 * in turn, while the flight is left to the mover.
 */
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/math/bezier_spline.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/AchievementMover.h"

namespace Game {

// The picture of a critical hit: it pops up and flies along the achievement curve.
class UIAchievement : public engine::Component {
  ENGINE_TYPE(UIAchievement);

  // Overshoots the final scale of 1, which the settle then restores.
  static constexpr float kPopScale = 1.5f;
  static constexpr float kPopDuration = 0.3f;
  // Follows the pop, so the scaling takes 0.3 + 0.1 = 0.4 s in all.
  static constexpr float kSettleDuration = 0.1f;
  static constexpr float kMoveDelay = 0.1f;

  void Initiation(const std::string& sprite, engine::BezierSpline* spline);
  void Die();

  engine::Image* Image() const { return _image.Get(); }
  AchievementMover* Mover() const { return _mover.Get(); }

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Image> _image;
  // Registered as required, because Initiation uses it without a null test.
  engine::Ref<AchievementMover> _mover;
};
ENGINE_REGISTER(UIAchievement)

}  // namespace Game
